// Focus, selection and the scroll ranges of the two scroll bars.

#include "treelist/TreeListView.h"

void TTreeListView::DoSelect(TTreeListItem* item)
{
    if (OnSelect && item)
        OnSelect(this, item);
}

void TTreeListView::Setfocused(TTreeListItem* Value)
{
    if (Value == F_Focused || InternOptions_tlio.Contains(tlioDeleting))
        return;
    invalidateItem(F_Focused);
    invalidateItem(Value);
    F_Focused = Value;
    DoSelect(Value);
    if (F_Focused)
        ensureVisibility(F_Focused, -1);
    if (f_searchMarkVisible) {
        f_searchMarkVisible = false;
        invalidateAll();
    }
    internPaint(false);
}

void TTreeListView::SetSelected(TTreeListItem* Value)
{
    if (Value == F_Focused)
        return;
    beginRedrawBlock();
    try {
        deselectAll(F_Items);
        if (Value)
            Value->SetSelected(true);
        Setfocused(Value);
    } catch (...) {
        endRedrawBlock();
        throw;
    }
    endRedrawBlock();
}

void TTreeListView::deselectAll(TTreeListItems* list)
{
    beginRedrawBlock();
    try {
        for (int32_t i = 0; i < list->Count(); ++i) {
            TTreeListItem* item = list->Get(i);
            item->SetSelected(false);
            if (item->SubItems()->Count() > 0)
                deselectAll(item->SubItems());
        }
    } catch (...) {
        endRedrawBlock();
        throw;
    }
    endRedrawBlock();
}

void TTreeListView::applyMouseSelection(TTreeListItems* list) {}

void TTreeListView::selectRange(TTreeListItem* first, TTreeListItem* last, bool mouse) {}

void TTreeListView::navigateTo(TTreeListItem* target, TShiftState shift) {}

void TTreeListView::ensureVisibility(TTreeListItem* item, int32_t column) {}

void TTreeListView::UpdateScrollSizeH() {}

void TTreeListView::UpdateScrollSizeV() {}

void TTreeListView::UpdateScrollSize()
{
    UpdateScrollSizeH();
    UpdateScrollSizeV();
}

void TTreeListView::vScrollBarChange(TObject* Sender)
{
    UpdateControlPositions();
    hotTrackedRecordItem = nullptr;
    F_TopItem = nullptr;
    sheduleInternRepaint();
    if (OnVScrollBarChange)
        OnVScrollBarChange(F_VScroll);
}

void TTreeListView::hScrollBarChange(TObject* Sender) {}

void TTreeListView::postInternMessage(uint32_t msg, uintptr_t wParam) {}
