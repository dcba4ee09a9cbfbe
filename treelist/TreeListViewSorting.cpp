// Sorting the tree and choosing the sort column by header clicks.

#include "treelist/TreeListView.h"

void TTreeListView::sort()
{
    // If sortItems throws, the redraw block is still ended before the exception goes on, and
    // OnItemsSortedEvent is raised only after a sort that returned.
    beginRedrawBlock();
    try {
        F_Items->sortItems([this](TTreeListItem* item1, TTreeListItem* item2) { return compareItems(item1, item2); });
    } catch (...) {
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
    if (F_SortColumn == value)
        return;
    F_SortColumn = value;
    // A new sort column always starts in normal order, and the tree is sorted again only while
    // tlvoSorted is set.
    F_SortColumnInverted = false;
    if (F_Options.Contains(tlvoSorted))
        sort();
}

int32_t TTreeListView::compareItems(TTreeListItem* item1, TTreeListItem* item2)
{
    return 0;
}

int32_t TTreeListView::naturalCompare(const QString& a, const QString& b)
{
    return 0;
}

void TTreeListItems::sortItems(const TTreeListItemCompare& compare) {}

void TTreeListView::headerSectionClick(THeaderControl* HeaderControl, THeaderSection* Section) {}
