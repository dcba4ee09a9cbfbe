#pragma once
// Stable merge sorts that make use of order already present in an array.
// For a consistent comparison each gives exactly the order of a plain
// top-down merge sort (items that compare equal keep their order); with any
// comparison, also one that raises, every item stays in the array exactly
// once. compare(x, y) is always asked with x the item that stood first.
//
// SortStable finds the runs already in order (reversing strictly falling
// ones) and merges neighbouring runs, Timsort's way: an array in order costs
// n-1 comparisons, a few items added to an ordered array cost a binary
// search each. It may pause every few thousand comparisons, also within a
// merge, to let its caller work (pass a window's messages, say).
// MergeChanged places a few changed items among others that are known to
// be in order without comparing those others with each other.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace StableMergeSort {

// The first index in [lo, hi) at which after(index) holds, hi when none,
// by halving alone.
template <class After>
int32_t bisect(int32_t lo, int32_t hi, After&& after)
{
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (after(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The first index in [lo, hi) at which after(index) holds, hi when none;
// after must be false up to some index and true from there on. Probes lo,
// lo+1, lo+3, lo+7 ... and then halves, so an answer near lo is cheap.
template <class After>
int32_t gallop(int32_t lo, int32_t hi, After&& after)
{
    int64_t lastFalse = int64_t(lo) - 1;
    int64_t probe = lo;
    int64_t step = 1;
    while (probe < hi && !after(int32_t(probe))) {
        lastFalse = probe;
        probe = lastFalse + step;
        step *= 2;
    }
    return bisect(int32_t(lastFalse + 1), int32_t(std::min<int64_t>(probe, hi)), after);
}

// The same search probing from the other end: hi-1, hi-2, hi-4 ... and
// then halving, so an answer near hi is cheap.
template <class After>
int32_t gallopFromEnd(int32_t lo, int32_t hi, After&& after)
{
    int64_t firstTrue = hi;
    int64_t probe = int64_t(hi) - 1;
    int64_t step = 1;
    while (probe >= lo && after(int32_t(probe))) {
        firstTrue = probe;
        probe = firstTrue - step;
        step *= 2;
    }
    return bisect(int32_t(std::max<int64_t>(probe + 1, lo)), int32_t(firstTrue), after);
}

// The same search when count items, this one first, are still to be
// placed in order somewhere in [lo, hi): probes every gap-th index, gap
// the power of two nearest below (hi - lo) / count, then halves within the
// last gap. Items spread over a long array cost about log2(gap) + 2
// comparisons each this way, half of what a gallop from lo asks.
template <class After>
int32_t stride(int32_t lo, int32_t hi, int32_t count, After&& after)
{
    int64_t gap = 1;
    while (gap * 2 * count <= int64_t(hi) - lo)
        gap *= 2;
    while (int64_t(hi) - lo > gap) {
        const int32_t probe = int32_t(lo + gap - 1);
        if (after(probe))
            return bisect(lo, probe, after);
        lo = probe + 1;
    }
    return bisect(lo, hi, after);
}

// The pauses of a sort that lets its caller work. Due is told how many
// comparisons were made since it was last asked and says whether to pause
// now; Pause says whether to go on.
struct TNoPauses {
    bool Due(int32_t) const { return false; }
    bool Pause() const { return true; }
};

// Pauses after every Step comparisons, running Between, which says whether
// to go on.
template <class Between>
class TPauseEvery {
public:
    TPauseEvery(int32_t Step, Between between) : FStep(Step), FLeft(Step), FBetween(std::move(between)) {}
    bool Due(int32_t Work)
    {
        FLeft -= Work;
        if (FLeft > 0)
            return false;
        FLeft = FStep;
        return true;
    }
    bool Pause() { return bool(FBetween()); }

private:
    int32_t FStep;
    int32_t FLeft;
    Between FBetween;
};

// Whether inserting count items one by one into length others with a
// binary search each asks fewer questions than a plain merge.
inline bool insertionIsCheaper(int64_t count, int64_t length)
{
    int64_t bits = 1;
    while ((int64_t(1) << bits) <= length)
        ++bits;
    return count * bits < count + length;
}

// Merges the neighbouring ordered runs a[lo, mid) and a[mid, hi) through
// scratch (room for hi - lo items), pausing when pauses says it is due;
// with Whole, the items not yet merged are put back first, so that every
// item stands in the array once while the caller works. False when a pause
// stopped it, the array then as at that pause. A raising comparison leaves
// the range as it was.
template <class T, class Compare, class Pauses>
bool mergeRuns(T* a, int32_t lo, int32_t mid, int32_t hi, T* scratch, Compare& compare, Pauses& pauses, bool whole)
{
    int32_t asked = 0;
    const auto counted = [&](const T& x, const T& y) {
        ++asked;
        return compare(x, y);
    };
    // Left items that go before the first right item, and right items that
    // go after the last left one, are in place already.
    const T firstRight = a[mid];
    lo = gallop(lo, mid, [&](int32_t i) { return counted(a[i], firstRight) > 0; });
    if (lo == mid)
        return !pauses.Due(asked) || pauses.Pause();
    const T lastLeft = a[mid - 1];
    hi = gallop(mid, hi, [&](int32_t j) { return counted(lastLeft, a[j]) <= 0; });

    const int32_t nl = mid - lo;
    const int32_t nr = hi - mid;
    std::copy(a + lo, a + hi, scratch);
    const T* L = scratch;
    const T* R = scratch + nl;
    int32_t l = 0;
    int32_t r = 0;
    int32_t k = lo;
    // At a pause the merged items lie before k; the rest of each run is
    // put after them, which is where the merge goes on writing.
    const auto goOn = [&] {
        const bool due = pauses.Due(asked);
        asked = 0;
        if (!due)
            return true;
        if (whole) {
            std::copy(L + l, L + nl, a + k);
            std::copy(R + r, R + nr, a + k + (nl - l));
        }
        return bool(pauses.Pause());
    };
    try {
        if (nl <= nr && insertionIsCheaper(nl, nr)) {
            for (; l < nl; ++l) {
                if (!goOn())
                    return false;
                const T x = L[l];
                const int32_t to = gallop(r, nr, [&](int32_t j) { return counted(x, R[j]) <= 0; });
                while (r < to)
                    a[k++] = R[r++];
                a[k++] = x;
            }
        } else if (nr < nl && insertionIsCheaper(nr, nl)) {
            for (; r < nr; ++r) {
                if (!goOn())
                    return false;
                const T y = R[r];
                const int32_t to = gallop(l, nl, [&](int32_t i) { return counted(L[i], y) > 0; });
                while (l < to)
                    a[k++] = L[l++];
                a[k++] = y;
            }
        } else {
            while (l < nl && r < nr) {
                if (!goOn())
                    return false;
                if (counted(L[l], R[r]) > 0)
                    a[k++] = R[r++];
                else
                    a[k++] = L[l++];
            }
        }
    } catch (...) {
        std::copy(scratch, scratch + (hi - lo), a + lo);
        throw;
    }
    while (l < nl)
        a[k++] = L[l++];
    while (r < nr)
        a[k++] = R[r++];
    return !pauses.Due(asked) || pauses.Pause();
}

// Length below which a run is lengthened by binary insertion: between 32
// and 64, so that n divided by it is a power of two or just below one.
inline int32_t minimumRun(int32_t n)
{
    int32_t odd = 0;
    while (n >= 64) {
        odd |= n & 1;
        n >>= 1;
    }
    return n + odd;
}

// a[lo, sortedEnd) is in order; inserts a[sortedEnd, hi) one by one, each
// after the items equal to it.
template <class T, class Compare>
void binaryInsertion(T* a, int32_t lo, int32_t sortedEnd, int32_t hi, Compare& compare)
{
    for (int32_t i = sortedEnd; i < hi; ++i) {
        const T x = a[i];
        const int32_t to = bisect(lo, i, [&](int32_t j) { return compare(a[j], x) > 0; });
        std::move_backward(a + to, a + i, a + i + 1);
        a[to] = x;
    }
}

// Sorts a[0, n), pausing as Pauses says (see TPauseEvery): before every
// comparison of the search for runs, after every merge and within merges.
// With Whole, each item stands in the array once at every pause (the
// caller may read it then); without, only the sort's own state is whole
// (for an array nobody else reads, which saves putting items back). When
// a pause answers false the sort stops there and returns false, the array
// then holding its items in no particular order.
template <class T, class Compare, class Pauses = TNoPauses>
bool SortStable(T* a, int32_t n, Compare compare, Pauses&& pauses = Pauses{}, bool Whole = true)
{
    if (n < 2)
        return true;
    struct TRun {
        int32_t start;
        int32_t length;
    };
    std::vector<TRun> runs;
    std::vector<T> scratch;
    const auto goOn = [&] { return !pauses.Due(1) || pauses.Pause(); };
    auto mergeAt = [&](size_t i) {
        TRun& left = runs[i];
        const TRun& right = runs[i + 1];
        if (scratch.size() < size_t(left.length + right.length))
            scratch.resize(size_t(left.length + right.length));
        if (!mergeRuns(a, left.start, right.start, right.start + right.length, scratch.data(), compare, pauses, Whole))
            return false;
        left.length += right.length;
        runs.erase(runs.begin() + std::ptrdiff_t(i) + 1);
        return true;
    };
    // Lengthens the run a[start, end] while next(a[end], a[end + 1]) holds;
    // false when a pause said stop first.
    int32_t end = 0;
    const auto scanRun = [&](auto next) {
        for (; end + 1 < n; ++end) {
            if (!goOn())
                return false;
            if (!next(a[end], a[end + 1]))
                break;
        }
        return true;
    };
    const int32_t minRun = minimumRun(n);
    for (int32_t start = 0; start < n;) {
        end = start + 1;
        if (end < n) {
            if (!goOn())
                return false;
            if (compare(a[start], a[end]) > 0) {
                // Strictly falling: turned round, it is in order.
                if (!scanRun([&](const T& x, const T& y) { return compare(x, y) > 0; }))
                    return false;
                std::reverse(a + start, a + end + 1);
            } else if (!scanRun([&](const T& x, const T& y) { return compare(x, y) <= 0; })) {
                return false;
            }
            ++end;
        }
        if (end - start < minRun) {
            const int32_t longer = std::min(n, start + minRun);
            binaryInsertion(a, start, end, longer, compare);
            end = longer;
        }
        runs.push_back({start, end - start});
        start = end;
        // Keeps the pending runs' lengths growing fast from the top of the
        // stack down, so that merges stay balanced.
        while (runs.size() > 1) {
            size_t i = runs.size() - 2;
            if ((i >= 1 && runs[i - 1].length <= runs[i].length + runs[i + 1].length) ||
                (i >= 2 && runs[i - 2].length <= runs[i - 1].length + runs[i].length)) {
                if (runs[i - 1].length < runs[i + 1].length)
                    --i;
            } else if (runs[i].length > runs[i + 1].length) {
                break;
            }
            if (!mergeAt(i) || !goOn())
                return false;
        }
    }
    while (runs.size() > 1) {
        size_t i = runs.size() - 2;
        if (i >= 1 && runs[i - 1].length < runs[i + 1].length)
            --i;
        if (!mergeAt(i))
            return false;
        if (runs.size() > 1 && !goOn())
            return false;
    }
    return true;
}

// The range of an array a step rearranged: [First, Last); empty when none.
struct TRange {
    int32_t First = 0;
    int32_t Last = 0;
};

// a[0, n) was in order but for the items at places (ascending, distinct),
// which may have changed; puts those items where a full sort would put
// them, comparing the others only with them. Only the items between the
// first place and the last one any changed item leaves or reaches move:
// one item appended to a long array and going near its end moves few.
// Returns that range. A raising comparison leaves the array as it was.
template <class T, class Compare>
TRange MergeChanged(T* a, int32_t n, const std::vector<int32_t>& places, Compare compare)
{
    if (places.empty())
        return {};
    struct TChanged {
        T item;
        // How many unchanged items stood before it.
        int32_t cleanBefore;
        // How many unchanged items go before it.
        int32_t cleanAfterMerge;
    };
    std::vector<TChanged> changed;
    changed.reserve(places.size());
    for (size_t x = 0; x < places.size(); ++x)
        changed.push_back({a[places[x]], places[x] - int32_t(x), 0});
    // The unchanged item j of the others in their order, read where it
    // stands: after the changed items whose places come before it.
    const auto clean = [&](int32_t j) -> const T& {
        // Before the first changed item every other stands where it stood.
        if (j < changed.front().cleanBefore)
            return a[j];
        const auto past = std::upper_bound(changed.begin(), changed.end(), j,
                                           [](int32_t k, const TChanged& c) { return k < c.cleanBefore; });
        return a[j + int32_t(past - changed.begin())];
    };
    const int32_t nc = n - int32_t(places.size());
    // The merge is found before anything moves; changed stays in the
    // order of places for clean, order is sorted.
    std::vector<TChanged> order = changed;
    SortStable(order.data(), int32_t(order.size()),
               [&](const TChanged& x, const TChanged& y) { return compare(x.item, y.item); });
    int32_t c = 0;
    int32_t left = int32_t(order.size());
    for (TChanged& m : order) {
        // An unchanged item goes after m when it compares greater, asked in
        // the order the two stood in.
        const auto after = [&](int32_t j) {
            return j < m.cleanBefore ? compare(clean(j), m.item) > 0 : compare(m.item, clean(j)) <= 0;
        };
        // The search starts where m stood: a changed item seldom goes far,
        // and an item appended to a long level then costs a few comparisons
        // near its end instead of a search from its start.
        const int32_t stood = std::clamp(m.cleanBefore, c, nc);
        // Items that all stood after the others are searched, once the
        // first is placed, from where the one before went, in strides of
        // the gap expected between them: a batch of appended items then
        // costs a short search each.
        if (&m != &order.front() && m.cleanBefore >= nc)
            c = stride(c, nc, left, after);
        else if (stood == nc || after(stood))
            c = gallopFromEnd(c, stood, after);
        else
            c = gallop(stood + 1, nc, after);
        m.cleanAfterMerge = c;
        --left;
    }

    TRange range{std::min(places.front(), order.front().cleanAfterMerge),
                 std::max(places.back(), order.back().cleanAfterMerge + int32_t(order.size()) - 1) + 1};
    if (places.front() == nc) {
        // Every changed item stood after the others (appended ones): the
        // others move up from the end, in place, each once.
        int32_t to = n;
        int32_t from = nc;
        for (auto m = order.rbegin(); m != order.rend(); ++m) {
            while (from > m->cleanAfterMerge)
                a[--to] = a[--from];
            a[--to] = m->item;
        }
        return range;
    }
    std::vector<T> was(a + range.First, a + range.Last);
    // Before range.First every item is an unchanged one, at its place in
    // both orders; from there both are walked together.
    int32_t j = range.First;
    size_t nextPlace = 0;
    int32_t from = range.First;
    int32_t k = range.First;
    for (const TChanged& m : order) {
        while (j < m.cleanAfterMerge) {
            while (nextPlace < places.size() && places[nextPlace] == from) {
                ++nextPlace;
                ++from;
            }
            a[k++] = was[size_t(from++ - range.First)];
            ++j;
        }
        a[k++] = m.item;
    }
    while (k < range.Last) {
        while (nextPlace < places.size() && places[nextPlace] == from) {
            ++nextPlace;
            ++from;
        }
        a[k++] = was[size_t(from++ - range.First)];
    }
    return range;
}

} // namespace StableMergeSort
