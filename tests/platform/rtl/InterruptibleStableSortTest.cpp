/*
 * Tests InterruptibleStableSort against std::stable_sort on random, sorted and reversed items with
 * many equal keys. The pause callback is called along the way. Returning true lets the sort go on,
 * while false makes it return false at once.
 */
#include "platform/rtl/InterruptibleStableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Keys with many ties; Index tells equal keys apart, so that a sort that
// is not stable shows.
struct Item {
    int Key;
    int Index;
    bool operator==(const Item&) const = default;
};

// Compares Key only, so items with equal keys are ties that only a stable sort keeps in Index
// order.
bool ByKey(const Item& a, const Item& b)
{
    return a.Key < b.Key;
}

// The same seed always gives the same items. Index is the starting position.
std::vector<Item> RandomItems(size_t Count, int Keys, unsigned Seed)
{
    std::mt19937 random(Seed);
    std::uniform_int_distribution<int> key(0, Keys - 1);
    std::vector<Item> items;
    for (size_t i = 0; i < Count; ++i)
        items.push_back({key(random), int(i)});
    return items;
}

} // namespace

TEST(InterruptibleStableSort, GivesTheOrderOfTheStandardStableSort)
{
    struct Case {
        size_t Count;
        int Keys;
        size_t Step;
    };
    // The cases include none, one, sizes around 32, a single key (all ties), and more keys than
    // items.
    const Case cases[] = {
        {0, 1, 4096},     {1, 1, 1},      {31, 3, 1},       {32, 3, 5},        {33, 3, 5},
        {1000, 1, 7},     {1000, 10, 64}, {4097, 100, 4096}, {100003, 50, 4096}, {100003, 1000000, 333},
        {65536, 2, 4096}, {200, 200, 1},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            std::vector<Item> items = RandomItems(c.Count, c.Keys, seed);
            std::vector<Item> expected = items;
            std::stable_sort(expected.begin(), expected.end(), ByKey);
            size_t pauses = 0;
            const auto pause = [&] {
                ++pauses;
                return true;
            };
            EXPECT_TRUE(InterruptibleStableSort(items, ByKey, pause, c.Step));
            EXPECT_EQ(items, expected) << c.Count << " items, " << c.Keys << " keys, seed " << seed;
            // It paused along the way: about once per Step items placed in
            // each of its passes (a short run sorted first is placed whole).
            if (c.Step >= 32 && c.Count >= 4 * c.Step) {
                EXPECT_GE(pauses, c.Count / c.Step);
            }
        }
    }
}

TEST(InterruptibleStableSort, AlreadySortedAndReversedInputs)
{
    std::vector<Item> sorted, reversed;
    for (int i = 0; i < 5000; ++i) {
        sorted.push_back({i / 3, i});
        reversed.push_back({(5000 - i) / 3, i});
    }
    for (std::vector<Item> items : {sorted, reversed}) {
        std::vector<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(), ByKey);
        EXPECT_TRUE(InterruptibleStableSort(items, ByKey, [] { return true; }, 100));
        EXPECT_EQ(items, expected);
    }
}

TEST(InterruptibleStableSort, StopsAtOnceWhenToldTo)
{
    for (size_t stopAt : {size_t(1), size_t(3), size_t(40)}) {
        std::vector<Item> items = RandomItems(100000, 100, 7);
        size_t pauses = 0;
        // The callback returns false on its stopAt-th call.
        EXPECT_FALSE(InterruptibleStableSort(items, ByKey, [&] { return ++pauses < stopAt; }, 1000));
        // No call comes after the false.
        EXPECT_EQ(pauses, stopAt);
    }
}
