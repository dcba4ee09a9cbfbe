// Sorting: the natural comparison of cell texts, the stable merge sort of
// each level, and the header clicks that choose and invert the sort column.

#include "treelist/TreeListView.h"

#include "platform/wcl/THeaderControl.h"
#include "platform/wcl/THeaderSection.h"
#include "platform/wcl/THeaderSections.h"
#include "platform/wcl/WinApi.h"

#include <memory>

namespace {

// Only the ASCII capitals are folded; every other code unit compares as is.
inline char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

inline bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Folds while comparing instead of building lower-cased copies: the result
// is the same and a sort of many rows allocates nothing here.
int32_t TTreeListView::naturalCompare(const QString& a, const QString& b)
{
    const char16_t* A = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* B = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype la = a.size();
    const qsizetype lb = b.size();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < la && j < lb) {
        const char16_t ca = A[i];
        const char16_t cb = B[j];
        if (isDigit(ca) && isDigit(cb)) {
            const qsizetype i0 = i;
            const qsizetype j0 = j;
            while (i < la && isDigit(A[i]))
                ++i;
            while (j < lb && isDigit(B[j]))
                ++j;
            const qsizetype runA = i - i0;
            const qsizetype runB = j - j0;
            if (runA != runB)
                return runA < runB ? -1 : 1;
            for (qsizetype k = 0; k < runA; ++k) {
                if (A[i0 + k] != B[j0 + k])
                    return A[i0 + k] < B[j0 + k] ? -1 : 1;
            }
            continue;
        }
        const char16_t fa = foldAscii(ca);
        const char16_t fb = foldAscii(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        ++i;
        ++j;
    }
    if (la != lb)
        return la < lb ? -1 : 1;
    return 0;
}

namespace {

// The text of cell column of item, read as GetRecordItemsText reads it
// (empty past the last cell, the index error for a negative column) but
// without copying it: a sort reads two texts per comparison.
const QString& sortText(TTreeListItem* item, int32_t column)
{
    static const QString empty;
    TRecordItemList* cells = item->RecordItems();
    if (column >= cells->Count())
        return empty;
    return cells->Items(column)->Text();
}

} // namespace

int32_t TTreeListView::compareItems(TTreeListItem* item1, TTreeListItem* item2)
{
    int32_t result = naturalCompare(sortText(item1, F_SortColumn), sortText(item2, F_SortColumn));
    if (OnCompareItems)
        OnCompareItems(this, item1, item2, result);
    if (F_SortColumnInverted)
        result = -result;
    return result;
}

// ---------------------------------------------------------------- merge sort

void TTreeListItems::sortItems(const TTreeListItemCompare& compare)
{
    for (int32_t i = 0; i < Count(); ++i)
        Items(i)->SubItems()->sortItems(compare);
    // Released also when a comparison raises; the merge writes only whole
    // references back, so the level still holds every item once.
    std::unique_ptr<TTreeListItem*[]> scratch(new TTreeListItem*[size_t(Count())]);
    mergeSortRange(compare, scratch.get(), 0, Count() - 1);
    notify(levSort);
}

void TTreeListItems::mergeSortRange(const TTreeListItemCompare& compare, TTreeListItem** scratch, int32_t start,
                                    int32_t end)
{
    if (start >= end)
        return;
    const int32_t mid = (start + end) / 2;
    mergeSortRange(compare, scratch, start, mid);
    mergeSortRange(compare, scratch, mid + 1, end);
    for (int32_t i = start; i <= end; ++i)
        scratch[i] = Get(i);
    int32_t l = start;
    int32_t r = mid + 1;
    int32_t k = start;
    auto copyRest = [&] {
        while (l <= mid)
            Put(k++, scratch[l++]);
        while (r <= end)
            Put(k++, scratch[r++]);
    };
    try {
        while (l <= mid && r <= end) {
            if (compare(scratch[l], scratch[r]) > 0)
                Put(k, scratch[r++]);
            else
                Put(k, scratch[l++]);
            ++k;
        }
    } catch (...) {
        // The positions not yet merged take the rest of both runs, so a
        // raising comparison neither loses nor doubles an item.
        copyRest();
        throw;
    }
    copyRest();
}

// ---------------------------------------------------------------- the view

void TTreeListView::sort()
{
    beginRedrawBlock();
    try {
        F_Items->sortItems([this](TTreeListItem* a, TTreeListItem* b) { return compareItems(a, b); });
    } catch (...) {
        // The levels may be half merged: whatever is shown must be drawn
        // anew once the block is gone.
        invalidateAll();
        endRedrawBlock();
        throw;
    }
    invalidateAll();
    endRedrawBlock();
    if (OnItemsSortedEvent)
        OnItemsSortedEvent(this);
}

void TTreeListView::SetSortColumn(int32_t value)
{
    if (value == F_SortColumn)
        return;
    F_SortColumn = value;
    F_SortColumnInverted = false;
    if (F_Options.Contains(tlvoSorted))
        sort();
}

void TTreeListView::headerSectionClick(THeaderControl* HeaderControl, THeaderSection* Section)
{
    if (!F_Options.Contains(tlvoSorted))
        return;
    THeaderSections* sections = F_Header->Sections();
    if (!Section) {
        TPoint cursor;
        GetCursorPos(cursor);
        const int32_t x = F_Header->ScreenToClient(cursor).X;
        for (int32_t i = 0; i < sections->Count() && !Section; ++i) {
            THeaderSection* s = sections->Items(i);
            if (s->Left() < x && x < s->Right())
                Section = s;
        }
        if (!Section)
            return;
    }
    const int32_t index = sections->IndexOf(Section);
    if (index == F_SortColumn) {
        F_SortColumnInverted = !F_SortColumnInverted;
    } else {
        F_SortColumn = index;
        F_SortColumnInverted = false;
    }
    if (OnUserSortItemsEvent)
        OnUserSortItemsEvent(this, F_SortColumn, F_SortColumnInverted);
    sort();
}
