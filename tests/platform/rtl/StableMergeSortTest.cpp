// The adaptive merge sorts against the plain top-down merge sort they must
// agree with: many random arrays, with ties, in order, nearly in order and
// falling, and comparisons that raise.

#include "platform/rtl/StableMergeSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// An item: its key, and where it stood, to tell equal keys apart.
struct TEntry {
    int key;
    int id;
    bool operator==(const TEntry&) const = default;
};

using TCompare = std::function<int32_t(const TEntry&, const TEntry&)>;

// The reference: stable top-down merge sort, the left run taken on ties.
void referenceRange(std::vector<TEntry>& a, std::vector<TEntry>& scratch, int start, int end, const TCompare& compare)
{
    // Bounds are inclusive, so a range of zero or one item is already sorted; referenceSort passes
    // end -1 for an empty array, which returns here at once.
    if (start >= end)
        return;
    // For start 0 and end 4, mid is 2, so the left run holds three items and the right run two.
    const int mid = (start + end) / 2;
    referenceRange(a, scratch, start, mid, compare);
    referenceRange(a, scratch, mid + 1, end, compare);
    // Both runs are copied out first, so the merge can write back over the same places.
    for (int i = start; i <= end; ++i)
        scratch[size_t(i)] = a[size_t(i)];
    int l = start, r = mid + 1, k = start;
    while (l <= mid && r <= end)
        a[size_t(k++)] = compare(scratch[size_t(l)], scratch[size_t(r)]) > 0 ? scratch[size_t(r++)] : scratch[size_t(l++)];
    while (l <= mid)
        a[size_t(k++)] = scratch[size_t(l++)];
    while (r <= end)
        a[size_t(k++)] = scratch[size_t(r++)];
}

// Takes its argument by value and returns the sorted copy, so the caller's array is left alone.
std::vector<TEntry> referenceSort(std::vector<TEntry> a, const TCompare& compare)
{
    std::vector<TEntry> scratch(a.size());
    referenceRange(a, scratch, 0, int(a.size()) - 1, compare);
    return a;
}

int32_t sign(int v)
{
    // Reduces a key difference to -1, 0 or 1, the only answers the comparisons here give.
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Comparisons a sort may be given: ascending, descending (as an inverted
// sort gives), and by a coarser key (many ties, as a handler grouping rows).
const std::vector<std::pair<const char*, TCompare>>& comparisons()
{
    static const std::vector<std::pair<const char*, TCompare>> list = {
        {"ascending", [](const TEntry& x, const TEntry& y) { return sign(x.key - y.key); }},
        {"descending", [](const TEntry& x, const TEntry& y) { return -sign(x.key - y.key); }},
        {"grouped", [](const TEntry& x, const TEntry& y) { return sign(x.key / 7 - y.key / 7); }},
    };
    return list;
}

// Random arrays of every shape the view meets.
std::vector<TEntry> randomArray(std::mt19937& random, int n, int shape)
{
    // Even shapes draw keys from 0 to n/3, about three items per key, and odd shapes from 0 to 4n,
    // with few ties; the max keeps the range valid when n is below 3.
    std::uniform_int_distribution<int> keys(0, std::max(1, shape % 2 == 0 ? n / 3 : n * 4));
    std::vector<TEntry> a;
    for (int i = 0; i < n; ++i)
        a.push_back({keys(random), i});
    // Shapes 0 and 1 stay random, 2 and 3 are sorted by key, 4 and 5 are sorted and then reversed;
    // each sorted shape then gets up to n/10 keys redrawn at random places.
    if (shape >= 2) {
        // In order, then some appended or changed.
        std::stable_sort(a.begin(), a.end(), [](const TEntry& x, const TEntry& y) { return x.key < y.key; });
        if (shape >= 4)
            std::reverse(a.begin(), a.end());
        std::uniform_int_distribution<int> few(0, std::max(1, n / 10));
        // The n > 0 guard matters because, for an empty array, the place distribution would run
        // from 0 to -1.
        for (int k = few(random); k > 0 && n > 0; --k)
            a[size_t(std::uniform_int_distribution<int>(0, n - 1)(random))].key = keys(random);
        // Ids are renumbered after the reordering, so each id is the item's position in the
        // returned array.
        for (int i = 0; i < n; ++i)
            a[size_t(i)].id = i;
    }
    return a;
}

} // namespace

TEST(StableMergeSortTest, GivesTheTopDownMergeSortsOrderForRandomArrays)
{
    std::mt19937 random(20261212);
    for (int round = 0; round < 3000; ++round) {
        // The first 200 rounds step through every length from 0 to 69, so tiny and empty arrays
        // are all covered before random lengths up to 700 are used.
        const int n = round < 200 ? round % 70 : std::uniform_int_distribution<int>(0, 700)(random);
        const std::vector<TEntry> input = randomArray(random, n, round % 6);
        for (const auto& [name, compare] : comparisons()) {
            std::vector<TEntry> sorted = input;
            StableMergeSort::SortStable(sorted.data(), n, compare);
            ASSERT_EQ(sorted, referenceSort(input, compare)) << name << ", round " << round << ", " << n << " items";
        }
    }
}

TEST(StableMergeSortTest, AnArrayInOrderCostsOneComparisonPerNeighbourPair)
{
    for (int n : {0, 1, 2, 3, 63, 64, 65, 1000, 100000}) {
        std::vector<TEntry> a;
        // Keys repeat in threes, so the array is in order with ties, and confirming each neighbour
        // pair once takes n - 1 comparisons, or none for 0 or 1 items.
        for (int i = 0; i < n; ++i)
            a.push_back({i / 3, i});
        int64_t asked = 0;
        StableMergeSort::SortStable(a.data(), n, [&](const TEntry& x, const TEntry& y) {
            ++asked;
            return sign(x.key - y.key);
        });
        EXPECT_EQ(asked, std::max(0, n - 1)) << n;
    }
}

TEST(StableMergeSortTest, OneItemAppendedToALongOrderedArrayCostsAFewComparisons)
{
    const int n = 100000;
    std::vector<TEntry> a;
    for (int i = 0; i < n; ++i)
        a.push_back({2 * i, i});
    // All other keys are even, so 77777 ties with nothing and belongs between 77776 and 77778, at
    // index 38889 of the sorted result.
    a.push_back({77777, n});
    int64_t asked = 0;
    const TCompare counted = [&](const TEntry& x, const TEntry& y) {
        ++asked;
        return sign(x.key - y.key);
    };
    std::vector<TEntry> sorted = a;
    StableMergeSort::SortStable(sorted.data(), n + 1, counted);
    EXPECT_EQ(sorted, referenceSort(a, comparisons()[0].second));
    EXPECT_LT(asked, n + 100) << "the pass over the ordered part and a binary search";

    asked = 0;
    sorted = a;
    // The place list names only the appended item, so the rest counts as already in order; a
    // binary search over 100,000 items, about 17 comparisons, stays under the bound.
    StableMergeSort::MergeChanged(sorted.data(), n + 1, {n}, counted);
    EXPECT_EQ(sorted, referenceSort(a, comparisons()[0].second));
    EXPECT_LT(asked, 40) << "a binary search alone";
}

TEST(StableMergeSortTest, ChangedItemsMergedInGiveTheFullSortsOrder)
{
    std::mt19937 random(1212);
    for (int round = 0; round < 3000; ++round) {
        const int n = std::uniform_int_distribution<int>(0, round < 1000 ? 40 : 600)(random);
        for (const auto& [name, compare] : comparisons()) {
            // In order under compare, then some items given new keys (ties
            // with their new neighbours included).
            std::vector<TEntry> a = randomArray(random, n, round % 2);
            // The array is put in order under the same comparison, and the ids are then renumbered
            // so that they record sorted positions.
            a = referenceSort(a, compare);
            for (int i = 0; i < n; ++i)
                a[size_t(i)].id = i;
            std::vector<int32_t> places;
            // Up to 1 + round % 50 places are drawn, never more than n; repeats are removed below,
            // so fewer items may change.
            const int changes = n == 0 ? 0 : std::uniform_int_distribution<int>(0, std::min(n, 1 + round % 50))(random);
            for (int k = 0; k < changes; ++k)
                places.push_back(std::uniform_int_distribution<int>(0, n - 1)(random));
            // MergeChanged receives the places sorted and without duplicates.
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
            for (int32_t p : places)
                a[size_t(p)].key = std::uniform_int_distribution<int>(-5, n + 5)(random);
            std::vector<TEntry> merged = a;
            const StableMergeSort::TRange moved = StableMergeSort::MergeChanged(merged.data(), n, places, compare);
            ASSERT_EQ(merged, referenceSort(a, compare)) << name << ", round " << round;
            // Outside the range it reports, nothing moved.
            for (int i = 0; i < n; ++i) {
                // The reported range is half-open: indexes from First up to, but not including,
                // Last may differ, and every other index must hold its original item.
                if (i < moved.First || i >= moved.Last) {
                    ASSERT_EQ(merged[size_t(i)], a[size_t(i)]) << name << ", round " << round << ", index " << i;
                }
            }
        }
    }
}

TEST(StableMergeSortTest, ItemsAppendedToAnOrderedArrayMergedInGiveTheFullSortsOrder)
{
    // Batches of 1 to 300 items appended to 0 to 2,000 in order: keys
    // anywhere, before or after them all, equal to theirs and to each
    // other's.
    std::mt19937 random(77);
    for (int round = 0; round < 600; ++round) {
        const int n = std::uniform_int_distribution<int>(0, round < 200 ? 30 : 2000)(random);
        const int k = std::uniform_int_distribution<int>(1, round % 3 == 0 ? 5 : 300)(random);
        // Shape 0 draws keys anywhere; 1 gives falling keys below all others; 2 gives rising keys
        // above all others; 3 gives the same key, n / 6, to every item, tying with the array and
        // within the batch.
        const int shape = round % 4;
        for (const auto& [name, compare] : comparisons()) {
            // The base array is a random shape 0 array, put in order before the batch is appended.
            std::vector<TEntry> a = referenceSort(randomArray(random, n, 0), compare);
            std::uniform_int_distribution<int> keys(-5, n / 3 + 5);
            for (int i = 0; i < k; ++i)
                a.push_back({shape == 0 ? keys(random) : shape == 1 ? -10 - i : shape == 2 ? n + i : n / 6, 0});
            for (int i = 0; i < n + k; ++i)
                a[size_t(i)].id = i;
            // Every appended index is listed, rising from n.
            std::vector<int32_t> places(static_cast<size_t>(k));
            for (int i = 0; i < k; ++i)
                places[size_t(i)] = n + i;
            std::vector<TEntry> merged = a;
            StableMergeSort::MergeChanged(merged.data(), n + k, places, compare);
            ASSERT_EQ(merged, referenceSort(a, compare)) << name << ", round " << round;
        }
    }
}

TEST(StableMergeSortTest, ABatchOfItemsAppendedAnywhereCostsAFewComparisonsMoreThanSortingIt)
{
    // 1,500 items with keys spread over 100,000 in order: sorting them and
    // a stride of the expected gap between two, about 64, and a halving
    // within it, for each.
    const int n = 100000;
    const int k = 1500;
    std::mt19937 random(3);
    std::vector<TEntry> a;
    for (int i = 0; i < n; ++i)
        a.push_back({2 * i, i});
    // Keys span 0 to 2n, both odd and even, so some tie with the ordered part, and stability then
    // keeps the ordered item first because its id is lower.
    for (int i = 0; i < k; ++i)
        a.push_back({std::uniform_int_distribution<int>(0, 2 * n)(random), n + i});
    int64_t asked = 0;
    std::vector<int32_t> places(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i)
        places[size_t(i)] = n + i;
    std::vector<TEntry> merged = a;
    StableMergeSort::MergeChanged(merged.data(), n + k, places, [&](const TEntry& x, const TEntry& y) {
        ++asked;
        return sign(x.key - y.key);
    });
    EXPECT_EQ(merged, referenceSort(a, comparisons()[0].second));
    // About 9 an item to sort them and 8 to place each (17 in all); a
    // gallop from the last place asks 12 to place each.
    EXPECT_LE(asked, int64_t(k) * 20);
}

TEST(StableMergeSortTest, ARaisingComparisonKeepsEveryItemOnce)
{
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        const int n = std::uniform_int_distribution<int>(3, 400)(random);
        const std::vector<TEntry> input = randomArray(random, n, round % 6);
        // failAt can exceed the number of comparisons a run needs; then nothing throws and the run
        // simply finishes, and otherwise the throw leaves the array partly sorted.
        const int failAt = std::uniform_int_distribution<int>(1, 3 * n)(random);
        int asked = 0;
        const TCompare failing = [&](const TEntry& x, const TEntry& y) {
            if (++asked == failAt)
                throw std::runtime_error("compare failed");
            return sign(x.key - y.key);
        };
        std::vector<TEntry> a = input;
        try {
            // Even rounds sort fully and odd rounds merge three changed places; n of at least 3
            // keeps 0, n / 2 and n - 1 distinct and rising.
            if (round % 2 == 0)
                StableMergeSort::SortStable(a.data(), n, failing);
            else
                StableMergeSort::MergeChanged(a.data(), n, {0, n / 2, n - 1}, failing);
        } catch (const std::runtime_error&) {
        }
        auto byId = [](const TEntry& x, const TEntry& y) { return x.id < y.id; };
        // Sorting by id undoes whatever order the run reached, so equality with the input proves
        // that every item is present exactly once.
        std::sort(a.begin(), a.end(), byId);
        EXPECT_EQ(a, input) << "round " << round;
    }
}

TEST(StableMergeSortTest, AComparisonThatIsNoOrderLosesAndDoublesNothing)
{
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        const int n = std::uniform_int_distribution<int>(0, 500)(random);
        const std::vector<TEntry> input = randomArray(random, n, round % 6);
        std::vector<TEntry> a = input;
        // Equal keys answer +1 both ways, as the application's rule does for
        // equal names.
        StableMergeSort::SortStable(a.data(), n, [](const TEntry& x, const TEntry& y) {
            // Equal keys answer 1 both ways, so the comparison contradicts itself; the sort need
            // give no particular order and must only keep each item once.
            return x.key == y.key ? 1 : sign(x.key - y.key);
        });
        std::sort(a.begin(), a.end(), [](const TEntry& x, const TEntry& y) { return x.id < y.id; });
        EXPECT_EQ(a, input);
    }
}

TEST(StableMergeSortTest, PausesChangeNeitherTheOrderNorTheComparisonsAsked)
{
    std::mt19937 random(4096);
    for (int round = 0; round < 600; ++round) {
        const int n = std::uniform_int_distribution<int>(0, 900)(random);
        const std::vector<TEntry> input = randomArray(random, n, round % 6);
        const TCompare& compare = comparisons()[size_t(round % 3)].second;
        std::vector<std::pair<int, int>> asked, askedWithPauses;
        std::vector<TEntry> plain = input;
        StableMergeSort::SortStable(plain.data(), n, [&](const TEntry& x, const TEntry& y) {
            // Comparisons are recorded as id pairs, so the paused run must ask the same questions
            // in the same order, not merely reach the same result.
            asked.push_back({x.id, y.id});
            return compare(x, y);
        });
        std::vector<TEntry> paused = input;
        int pauses = 0;
        const bool done = StableMergeSort::SortStable(
            paused.data(), n,
            [&](const TEntry& x, const TEntry& y) {
                askedWithPauses.push_back({x.id, y.id});
                return compare(x, y);
            },
            StableMergeSort::TPauseEvery(1, [&] {
                ++pauses;
                // Returning true lets the sort carry on after each pause, so the run must finish.
                return true;
            }));
        ASSERT_TRUE(done) << "round " << round;
        ASSERT_EQ(paused, plain) << "round " << round;
        ASSERT_EQ(askedWithPauses, asked) << "round " << round;
        // Arrays of 0 or 1 items need no comparisons and so may never pause.
        if (n > 1) {
            ASSERT_GT(pauses, 0) << "round " << round;
        }
    }
}

TEST(StableMergeSortTest, StoppedAtAPauseItKeepsEveryItemOnce)
{
    std::mt19937 random(1024);
    for (int round = 0; round < 600; ++round) {
        const int n = std::uniform_int_distribution<int>(2, 900)(random);
        const std::vector<TEntry> input = randomArray(random, n, round % 6);
        const auto byKey = [](const TEntry& x, const TEntry& y) { return sign(x.key - y.key); };
        int all = 0;
        std::vector<TEntry> whole = input;
        // This first run counts in all how many pauses a full sort makes, since ++all > 0 always
        // answers true; with n of at least 2, all is at least 1, so the range for stopAt is valid.
        StableMergeSort::SortStable(whole.data(), n, byKey, StableMergeSort::TPauseEvery(1, [&] { return ++all > 0; }));
        const int stopAt = std::uniform_int_distribution<int>(1, all)(random);
        int pauses = 0;
        int askedAfterStop = 0;
        std::vector<TEntry> a = input;
        const bool done = StableMergeSort::SortStable(
            a.data(), n,
            [&](const TEntry& x, const TEntry& y) {
                // Counts the comparisons made once the stopping pause has been reached; there must
                // be none.
                askedAfterStop += pauses >= stopAt;
                return byKey(x, y);
            },
            StableMergeSort::TPauseEvery(1, [&] { return ++pauses < stopAt; }));
        ASSERT_FALSE(done) << "round " << round;
        ASSERT_EQ(pauses, stopAt) << "no pause is asked after the one that stopped";
        ASSERT_EQ(askedAfterStop, 0) << "round " << round;
        std::sort(a.begin(), a.end(), [](const TEntry& x, const TEntry& y) { return x.id < y.id; });
        ASSERT_EQ(a, input) << "round " << round;
    }
}

TEST(StableMergeSortTest, AChangedItemIsSoughtFromWhereItStood)
{
    // 100,000 items in order; one appended that goes a few places before
    // the end, one in the middle that moves a little: each costs a handful
    // of comparisons near its old place, whatever the array's length.
    const int n = 100000;
    struct Case {
        const char* name;
        int place;
        int key;
    };
    // Keys are even: for n = 100000, the first case's odd key 199993 lands between 199992 and
    // 199994 with three items after it, and the middle cases' keys land five places after or
    // before index 50000.
    const Case cases[] = {{"appended, going 3 places back", n, 2 * (n - 3) - 1},
                          {"appended, staying last", n, 2 * n},
                          {"in the middle, moving 5 places on", n / 2, 2 * (n / 2 + 5) + 1},
                          {"in the middle, moving 5 places back", n / 2, 2 * (n / 2 - 5) - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TEntry> a;
        for (int i = 0; i < n; ++i)
            a.push_back({2 * i, i});
        if (c.place == n)
            a.push_back({c.key, n});
        else
            a[size_t(c.place)].key = c.key;
        const int length = int(a.size());
        int64_t asked = 0;
        std::vector<TEntry> merged = a;
        StableMergeSort::MergeChanged(merged.data(), length, {c.place}, [&](const TEntry& x, const TEntry& y) {
            ++asked;
            return sign(x.key - y.key);
        });
        EXPECT_EQ(merged, referenceSort(a, comparisons()[0].second));
        // A binary search over 100,000 items would take about 17 comparisons, so a bound of 10
        // requires the search to start near the item's old place.
        EXPECT_LE(asked, 10);
    }
}

TEST(StableMergeSortTest, PausingEveryFewComparisonsGivesTheStandardStableSortsOrder)
{
    // Long arrays, with and without the items put back at each pause (an
    // array nobody reads meanwhile needs none), stopping never.
    struct Case {
        int n;
        // Keys are drawn from 0 to keys - 1, so a value of 1 makes every item equal.
        int keys;
        // Passed to TPauseEvery as its step.
        int32_t step;
        // Passed to SortStable after the pause, choosing whether the items are put back into the
        // array at each pause.
        bool whole;
    };
    const Case cases[] = {
        {0, 1, 4096, true},         {1, 1, 1, true},          {33, 3, 5, false},       {1000, 1, 7, true},
        {1000, 10, 64, false},      {4097, 100, 4096, true},  {100003, 50, 4096, true}, {100003, 1000000, 333, false},
        {65536, 2, 4096, false},    {200, 200, 1, true},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            std::mt19937 random(seed);
            std::uniform_int_distribution<int> key(0, c.keys - 1);
            std::vector<TEntry> a;
            for (int i = 0; i < c.n; ++i)
                a.push_back({key(random), i});
            std::vector<TEntry> expected = a;
            std::stable_sort(expected.begin(), expected.end(), [](const TEntry& x, const TEntry& y) { return x.key < y.key; });
            int pauses = 0;
            EXPECT_TRUE(StableMergeSort::SortStable(
                a.data(), c.n, [](const TEntry& x, const TEntry& y) { return sign(x.key - y.key); },
                StableMergeSort::TPauseEvery(c.step, [&] { return ++pauses > 0; }), c.whole));
            EXPECT_EQ(a, expected) << c.n << " items, " << c.keys << " keys, seed " << seed;
            // Short runs are lengthened by insertion without a pause.
            if (c.n >= 256 && c.n >= 4 * c.step) {
                // For example, 100003 items at a step of 4096 must pause at least 24 times, while
                // 4097 items at that step fall below 4 × 4096 and are not checked.
                EXPECT_GE(pauses, c.n / c.step);
            }
        }
    }
}

TEST(StableMergeSortTest, AMergeOfTwoLongRunsPausesWithinItWithEveryItemInTheArrayOnce)
{
    // Two ordered halves of 10,000 interleaved keys: one merge of 20,000
    // comparisons, paused within every 500.
    const int n = 20000;
    std::vector<TEntry> a;
    for (int i = 0; i < n; ++i)
        a.push_back({i < n / 2 ? 2 * i : 2 * (i - n / 2) + 1, i});
    const std::vector<TEntry> input = a;
    int withinTheMerge = 0;
    bool wholeAtEach = true;
    const bool done = StableMergeSort::SortStable(
        a.data(), n, [](const TEntry& x, const TEntry& y) { return sign(x.key - y.key); },
        StableMergeSort::TPauseEvery(500, [&] {
            // A pause counts as within the merge when the array has changed from the input but is
            // not yet in key order.
            withinTheMerge += a != input && !std::is_sorted(a.begin(), a.end(), [](const TEntry& x, const TEntry& y) {
                return x.key < y.key;
            });
            std::vector<TEntry> seen = a;
            std::sort(seen.begin(), seen.end(), [](const TEntry& x, const TEntry& y) { return x.id < y.id; });
            // At each pause, every item must still be present exactly once.
            wholeAtEach = wholeAtEach && seen == input;
            return true;
        }));
    EXPECT_TRUE(done);
    EXPECT_TRUE(wholeAtEach);
    EXPECT_GE(withinTheMerge, 30);
    // The merged keys are exactly 0 to 19999, each at its own index.
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(a[size_t(i)].key, i);
}
