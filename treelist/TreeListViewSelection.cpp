// Focus, selection and the scroll ranges of the two scroll bars.

#include "treelist/TreeListView.h"

#include "platform/wcl/WinApi.h"

#include <algorithm>
#include <utility>

namespace {

// Gives an enabled bar its range and page. The bar refuses a Max below
// its current page, so a page that shrinks goes first; a Max that moves
// the position then sees the new page already.
void setRange(TScrollBar* bar, int32_t max, int32_t page, int32_t largeChange)
{
    bar->SetEnabled(true);
    if (page < bar->PageSize()) {
        bar->SetPageSize(page);
        bar->SetMax(max);
    } else {
        bar->SetMax(max);
        bar->SetPageSize(page);
    }
    bar->SetLargeChange(largeChange);
}

// A bar whose content fits: back to the start while still enabled, then off.
void disable(TScrollBar* bar)
{
    if (!bar->Enabled())
        return;
    bar->SetPosition(0);
    bar->SetEnabled(false);
}

} // namespace

void TTreeListView::withRedrawBlock(const std::function<void()>& body)
{
    beginRedrawBlock();
    try {
        body();
    } catch (...) {
        endRedrawBlock();
        throw;
    }
    endRedrawBlock();
}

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
    // OnSelect handlers may free Value on the way: then nothing is left to
    // select or focus.
    const TItemRef kept = keep(Value);
    withRedrawBlock([&] {
        deselectAll(F_Items);
        if (Value) {
            if (!stillInTree(kept))
                return;
            Value->SetSelected(true);
            if (!stillInTree(kept))
                return;
        }
        Setfocused(Value);
    });
}

void TTreeListView::deselectAll(TTreeListItems* list)
{
    // When an OnSelect handler took items out of the tree (perhaps this very
    // list), the walk starts again from the top; only the items still
    // selected are deselected, and reported, once more.
    withRedrawBlock([&] {
        if (list == F_Items && deselectOnlySelected())
            return;
        while (!deselectEach(list))
            list = F_Items;
    });
}

// The walk over the tree meets unselected rows, which it leaves as they are,
// until it has deselected every selected one. The count of selected rows
// counts every selected row in the tree (and those taken out while
// selected): when it is one and the focused row in the tree is selected,
// the walk does nothing before that row. It starts there, as if it had come
// that way; OnSelect handlers may select more rows behind it.
bool TTreeListView::deselectOnlySelected()
{
    TTreeListItem* only = F_Focused;
    if (F_SelCount != 1 || !only || !only->Selected() || F_Items->RealIndexOf(only, {ricCountCollapsedsubItems}) < 0)
        return false;
    TItemHierarchyStack path;
    only->GetParentHierarchyStack(path);
    const uint64_t gone = f_itemsGone;
    only->SetSelected(false);
    if (f_itemsGone != gone)
        return false;
    if (only->HasSubItems() && !deselectEach(only->SubItems()))
        return false;
    for (int32_t level = path.size - 1; level >= 0; --level) {
        const TItemHierarchyStackEntry& entry = path.stack[size_t(level)];
        if (!deselectEach(entry.list, entry.index + 1))
            return false;
    }
    return true;
}

bool TTreeListView::deselectEach(TTreeListItems* list, int32_t from)
{
    // Once no item is selected any more, the rest of the walk would change
    // nothing: a long list is not walked past its last selected row.
    for (int32_t i = from; i < list->Count() && F_SelCount > 0; ++i) {
        TTreeListItem* item = list->Get(i);
        const uint64_t gone = f_itemsGone;
        item->SetSelected(false);
        if (f_itemsGone != gone)
            return false;
        if (item->HasSubItems() && !deselectEach(item->SubItems()))
            return false;
    }
    return true;
}

void TTreeListView::applyMouseSelection(TTreeListItems* list)
{
    withRedrawBlock([&] {
        for (int32_t i = 0; i < list->Count(); ++i) {
            TTreeListItem* item = list->Get(i);
            const bool selected = item->Selected() != item->MouseSelected();
            if (selected != item->Selected())
                F_SelCount += selected ? 1 : -1;
            item->SetSelectionFlags(selected, false);
            if (item->HasSubItems())
                applyMouseSelection(item->SubItems());
        }
    });
}

void TTreeListView::selectRange(TTreeListItem* first, TTreeListItem* last, bool mouse)
{
    if (F_Items->Count() == 0)
        return;
    if (!first)
        first = F_Items->Get(0);
    if (!last)
        last = F_Items->Get(F_Items->Count() - 1);
    const TRealItemCounting all{ricCountCollapsedsubItems};
    if (F_Items->RealIndexOf(first, all) > F_Items->RealIndexOf(last, all))
        std::swap(first, last);
    // OnSelect handlers may change the tree during the walk; the ends are
    // then told from new items that took their memory by their serials.
    const TItemRef firstRef = keep(first);
    const TItemRef lastRef = keep(last);
    const auto is = [](TTreeListItem* item, const TItemRef& ref) {
        return item == ref.item && item->Serial() == ref.serial;
    };
    withRedrawBlock([&] {
        bool inRange = false;
        bool done = false;
        TItemHierarchyStack stack;
        TTreeListItem* item = F_Items->Get(0);
        item->GetParentHierarchyStack(stack);
        while (item) {
            bool select = false;
            if (!done && (inRange || is(item, firstRef))) {
                inRange = true;
                select = true;
                done = is(item, lastRef);
            }
            if (mouse) {
                item->SetMouseSelected(select);
            } else {
                const TItemRef kept = keep(item);
                item->SetSelected(select);
                if (f_itemsGone != kept.itemsGone) {
                    // The walk goes on from the item, when it is still in
                    // the tree, along its new path.
                    item = stillInTree(kept);
                    if (!item)
                        break;
                    item->GetParentHierarchyStack(stack);
                }
            }
            item = item->GetNextFromHierarchyStack(stack, false);
        }
    });
}

void TTreeListView::navigateTo(TTreeListItem* target, TShiftState shift)
{
    if (!target)
        return;
    const bool withShift = shift.Contains(ssShift);
    const bool withCtrl = shift.Contains(ssCtrl);
    const bool withAlt = shift.Contains(ssAlt);
    if (!F_Options.Contains(tlvoMultiSelect) || (!withShift && !withCtrl && !withAlt)) {
        SetSelected(target);
        F_BaseSelect = F_Focused;
    } else if (withCtrl && !withShift && !withAlt) {
        Setfocused(target);
    } else if (withShift) {
        // The base stays where it is; the focus moves without the focus
        // setter's steps.
        const TItemRef kept = keep(target);
        F_Focused = target;
        selectRange(F_BaseSelect, target, false);
        ensureVisibility(stillInTree(kept), -1);
    }
}

void TTreeListView::ensureVisibility(TTreeListItem* item, int32_t column)
{
    if (!item)
        return;
    const TItemRef kept = keep(item);
    for (TTreeListItem* parent = item->Parent(); parent; parent = parent->Parent()) {
        if (!parent->Expanded()) {
            parent->Expand();
            // OnItemExpanded may have rebuilt the rows; while the item is
            // in the tree, so are its ancestors.
            if (!stillInTree(kept))
                return;
        }
    }

    const int32_t row = F_Items->RealIndexOf(item, {});
    const int32_t position = F_VScroll->Position();
    const int32_t rows = VisibleRowCount();
    if (row < position)
        F_VScroll->SetPosition(row);
    else if (row > position + rows - 1)
        F_VScroll->SetPosition(row - rows + 1);

    if (column == -1)
        return;
    THeaderSection* section = ColumnFromOriginalIndex(column);
    if (!section)
        return;
    const int32_t left = section->Left();
    const int32_t width = section->Width();
    int32_t pos = F_HScroll->Position();
    if (left + width - pos > ClientWidth())
        pos = left + width - ClientWidth();
    if (left - pos < 0)
        pos = left;
    F_HScroll->SetPosition(pos);
}

void TTreeListView::UpdateScrollSizeH()
{
    if (InternOptions_tlio.Contains(tlioDeleting) || InternOptions_tlio.Contains(tlioUpdating) || f_RedrawBlock > 0)
        return;
    int32_t sum = 0;
    THeaderSections* sections = F_Header->Sections();
    for (int32_t i = 0; i < sections->Count(); ++i)
        sum += sections->Items(i)->Width();
    const int32_t width = F_HScroll->Width();
    if (sum >= width)
        setRange(F_HScroll, sum, width, width);
    else
        disable(F_HScroll);
    if (F_HScroll->Enabled() != F_HScroll->Visible())
        UpdateControlPositions();
}

void TTreeListView::UpdateScrollSizeV()
{
    if (InternOptions_tlio.Contains(tlioDeleting) || InternOptions_tlio.Contains(tlioUpdating) || f_RedrawBlock > 0)
        return;
    if (f_shownRowCount < 0)
        f_shownRowCount = F_Items->GetRealItemCount({});
    const int32_t n = f_shownRowCount;
    const int32_t v = VisibleRowCount();
    if (n - v - 1 > F_VScroll->Min()) {
        setRange(F_VScroll, n - 1, v, v);
        keepLastPageFull();
    } else {
        disable(F_VScroll);
    }
    if (F_VScroll->Enabled() != F_VScroll->Visible())
        UpdateControlPositions();
}

void TTreeListView::UpdateScrollSize()
{
    UpdateScrollSizeH();
    UpdateScrollSizeV();
}

// The first shown row goes no further down than where the thumb stops,
// so the last page stays full; the bar itself lets code, its arrows and
// its page steps go on to Max. While the ranges wait for the end of an
// update or a redraw block they may be stale: their update checks then.
bool TTreeListView::keepLastPageFull()
{
    if (InternOptions_tlio.Contains(tlioDeleting) || InternOptions_tlio.Contains(tlioUpdating) || f_RedrawBlock > 0)
        return false;
    const int32_t lastTop = std::max(F_VScroll->Min(), F_VScroll->Max() - F_VScroll->PageSize() + 1);
    if (F_VScroll->Position() <= lastTop)
        return false;
    F_VScroll->SetPosition(lastTop);
    return true;
}

void TTreeListView::vScrollBarChange(TObject* Sender)
{
    // A position past the last page is moved back; that change does the rest.
    if (keepLastPageFull())
        return;
    UpdateControlPositions();
    hotTrackedRecordItem = nullptr;
    F_TopItem = nullptr;
    sheduleInternRepaint();
    if (OnVScrollBarChange)
        OnVScrollBarChange(F_VScroll);
}

// The scroll is carried out by the private message, at most about every
// 20 ms: the first change posts it, a change while an older one is still
// pending sends it at once.
void TTreeListView::hScrollBarChange(TObject* Sender)
{
    const uint32_t now = GetTickCount();
    if (F_SheduledHScroll == 0) {
        F_SheduledHScroll = now;
        postInternMessage(internMessage, internHScrollDue);
    } else if (F_SheduledHScroll + 20 < now) {
        SendMessageW(Handle(), internMessage, internHScrollDue, 0);
    }
}

void TTreeListView::postInternMessage(uint32_t msg, uintptr_t wParam)
{
    PostMessageW(Handle(), msg, wParam, 0);
}
