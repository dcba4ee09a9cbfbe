// Invalidation, the repaint scheduler, the back buffer and the drawing of
// the item area.

#include "treelist/TreeListView.h"

// Queues one row for repainting and ignores duplicates. Once more rows are queued than fit in the
// height (21 at height 400 and row height 20) the whole view is marked instead. A row height of 0
// marks it on the first row.
void TTreeListView::invalidateItem(TTreeListItem* item)
{
    if (f_invalidateAll)
        return;
    if (F_Options.Contains(tlvoAlwaysFullRepaint)) {
        f_invalidateAll = true;
        return;
    }
    if (f_invalidatedItems->IndexOf(item) >= 0)
        return;
    f_invalidatedItems->Add(item);
    int32_t capacity = F_RowHeight == 0 ? 0 : Height() / F_RowHeight;
    if (f_invalidatedItems->Count() > capacity) {
        f_invalidateAll = true;
        f_invalidatedItems->Clear();
    }
}

void TTreeListView::invalidateAll()
{
    f_invalidateAll = true;
    F_TopItem = nullptr;
    f_invalidatedItems->Clear();
}

void TTreeListView::sheduleInternRepaint() {}

void TTreeListView::internRepaint()
{
    // Marks everything, forgetting F_TopItem, and clears the scheduled flag before painting.
    invalidateAll();
    F_SheduledRepaint = 0;
    internPaint(false);
}

void TTreeListView::internDraw() {}

void TTreeListView::internPaint(bool calledFromPaintingEvent) {}

void TTreeListView::Paint() {}

void TTreeListItem::Paint(const TItemHierarchyStack& hierarchyStack) {}
