#pragma once
// A stable sort that stops every so often to let the caller do other work
// (let messages through, for instance), so that sorting a million items
// leaves no long stretch without it. The order it gives is the one
// std::stable_sort gives with the same comparison.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// Sorts Items stably by Less, a bottom-up merge sort that calls Between
// after each Step items placed; Between returns whether to go on. The
// result: true when sorted; false when Between stopped it, and Items then
// holds its items in no useful order (some perhaps twice, others not).
template <typename T, typename Less, typename Between>
bool InterruptibleStableSort(std::vector<T>& Items, Less less, Between between, size_t Step = 4096)
{
    // Items are copied freely between the two halves of the work.
    static_assert(std::is_trivially_copyable_v<T>);
    constexpr size_t kRun = 32;
    const size_t n = Items.size();
    size_t placed = 0;
    const auto progress = [&](size_t Count) {
        placed += Count;
        if (placed < Step)
            return true;
        placed = 0;
        return bool(between());
    };

    // Short runs are sorted by insertion, which keeps equal items in order.
    for (size_t lo = 0; lo < n; lo += kRun) {
        const size_t hi = std::min(n, lo + kRun);
        for (size_t i = lo + 1; i < hi; ++i) {
            const T item = Items[i];
            size_t j = i;
            for (; j > lo && less(item, Items[j - 1]); --j)
                Items[j] = Items[j - 1];
            Items[j] = item;
        }
        if (!progress(hi - lo))
            return false;
    }

    // Then runs of doubling length are merged, between Items and a buffer;
    // on a tie the item of the left run comes first. The buffer is not
    // cleared first: the merges fill it as they go, so the memory of a
    // million items is touched a little between two calls of Between
    // instead of all at once.
    const std::unique_ptr<T[]> buffer(n > kRun ? new T[n] : nullptr);
    T* from = Items.data();
    T* to = buffer.get();
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(n, lo + width);
            const size_t hi = std::min(n, lo + 2 * width);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                to[k++] = less(from[j], from[i]) ? from[j++] : from[i++];
                if (!progress(1))
                    return false;
            }
            std::copy(from + i, from + mid, to + k);
            std::copy(from + j, from + hi, to + k + (mid - i));
            if (!progress((mid - i) + (hi - j)))
                return false;
        }
        std::swap(from, to);
    }
    if (from != Items.data())
        std::copy(from, from + n, Items.data());
    return true;
}
