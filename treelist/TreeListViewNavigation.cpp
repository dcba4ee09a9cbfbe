// Walking the item tree, row counts and indexes, the hierarchy stack, and
// the geometry and hit tests of items.

#include "treelist/TreeListView.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Prefetch.h"
#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TImageList.h"

#include <algorithm>
#include <climits>

namespace {

// An item's children count as rows when the item is expanded, or always when collapsed children
// are counted.
bool descends(const TTreeListItem* item, TRealItemCounting countTyp)
{
    return item->Expanded() || countTyp.Contains(ricCountCollapsedsubItems);
}

// Numbers the counted items of list in tree order, continuing from n; true
// once item has been met, n then being its number.
bool numberUntil(const TTreeListItems* list, const TTreeListItem* item, TRealItemCounting countTyp, int32_t& n)
{
    for (int32_t i = 0, count = list->Count(); i < count; ++i) {
        TTreeListItem* current = list->Get(i);
        if (current == item)
            return true;
        // Each item passed before the one sought adds one, whether or not its children are walked.
        ++n;
        if (descends(current, countTyp) && current->HasSubItems() &&
            numberUntil(current->SubItems(), item, countTyp, n))
            return true;
    }
    return false;
}

// The item numbered remaining in list's walk, counting remaining down.
TTreeListItem* itemAt(const TTreeListItems* list, TRealItemCounting countTyp, int32_t& remaining)
{
    const int32_t count = list->Count();
    for (int32_t i = 0; i < count; ++i) {
        // The items lie scattered in memory: ask for those a few places
        // ahead before they are read.
        if (i + 16 < count)
            Prefetch(list->Get(i + 16));
        TTreeListItem* current = list->Get(i);
        // remaining reaches 0 on the item it numbers. Take remaining 2 in A (expanded over A1), B:
        // A takes it to 1, A1 to 0, and B is returned.
        if (remaining == 0)
            return current;
        --remaining;
        if (descends(current, countTyp) && current->HasSubItems()) {
            if (TTreeListItem* found = itemAt(current->SubItems(), countTyp, remaining))
                return found;
        }
    }
    return nullptr;
}

// Depth-first search in tree order that also enters collapsed children; returns the first match,
// or null.
template <typename Matches>
TTreeListItem* findInTree(const TTreeListItems* list, const Matches& matches)
{
    for (int32_t i = 0, count = list->Count(); i < count; ++i) {
        TTreeListItem* current = list->Get(i);
        if (matches(current))
            return current;
        if (current->HasSubItems())
            if (TTreeListItem* found = findInTree(current->SubItems(), matches))
                return found;
    }
    return nullptr;
}

// Doubles the storage behind the stack; the count of used entries is left to the caller.
void growStack(TItemHierarchyStack& stack)
{
    stack.stack.resize(stack.stack.size() * 2);
}

} // namespace

int32_t TTreeListItems::GetRealItemCount(TRealItemCounting countTyp) const
{
    // The leading 1 stands for the item owning the list, so a sublist returns its parent's row
    // plus the rows beneath it. On the top-level list, A expanded over A1 and A2 followed by B
    // gives 1 + 3 + 1 = 5.
    int32_t result = 1;
    for (int32_t i = 0, count = Count(); i < count; ++i) {
        TTreeListItem* item = Get(i);
        result += descends(item, countTyp) && item->HasSubItems() ? item->F_SubItems->GetRealItemCount(countTyp) : 1;
    }
    return result;
}

// From the item up through its parents: at each level the rows before it
// there, and the parent's own row.
int32_t TTreeListItems::RealIndexOf(TTreeListItem* item, TRealItemCounting countTyp) const
{
    // With no view, an irregular cache, or a null item, the tree is walked from the start instead.
    // A null item is never met there, so the result is -1.
    if (!item || !F_TreeListView || F_TreeListView->f_shownRows.Irregular()) {
        int32_t n = 0;
        return numberUntil(this, item, countTyp, n) ? n : -1;
    }
    TShownRowsCache& rows = F_TreeListView->f_shownRows;
    const bool collapsedToo = countTyp.Contains(ricCountCollapsedsubItems);
    int32_t row = 0;
    for (const TTreeListItem* current = item;;) {
        const TTreeListItems* list = current->ParentItems();
        const int32_t index = list->indexOfItem(current);
        // An item its list does not hold has no row.
        if (index < 0)
            return -1;
        row += rows.RowsBefore(list, index, collapsedToo);
        // Only the list this was called on ends the climb; an item under some other root climbs
        // out and gets -1.
        if (list == this)
            return row;
        current = current->F_Parent;
        // A collapsed ancestor hides the item unless collapsed children are counted.
        if (!current || !descends(current, countTyp))
            return -1;
        row += 1;
    }
}

// From this level down: the item whose rows hold the row, then the row
// among its children's.
TTreeListItem* TTreeListItems::GetItemWithRealIndex(int32_t index, TRealItemCounting countTyp) const
{
    if (index < 0)
        return nullptr;
    if (!F_TreeListView || F_TreeListView->f_shownRows.Irregular())
        return itemAt(this, countTyp, index);
    TShownRowsCache& rows = F_TreeListView->f_shownRows;
    const bool collapsedToo = countTyp.Contains(ricCountCollapsedsubItems);
    for (const TTreeListItems* list = this;;) {
        if (index >= rows.Rows(list, collapsedToo))
            return nullptr;
        // IndexAtRow picks the item whose block of rows holds the index. Take A expanded over A1
        // and A2, then B, with index 2. A's block holds it, leaving 2, then 1 among A's children,
        // which picks A2 with 1 row before it, leaving 0.
        const int32_t i = rows.IndexAtRow(list, index, collapsedToo);
        TTreeListItem* item = list->Get(i);
        index -= rows.RowsBefore(list, i, collapsedToo);
        if (index == 0)
            return item;
        index -= 1;
        list = item->SubItems();
    }
}

bool TTreeListItems::HoldsInTree(const TTreeListItem* item) const
{
    int32_t n = 0;
    // Collapsed children count, so a hidden item still counts as held.
    return numberUntil(this, item, {ricCountCollapsedsubItems}, n);
}

TTreeListItem* TTreeListItems::FindItemWithText(const QString& caption) const
{
    // Exact match on the first record item's text; the first match in tree order wins, collapsed
    // rows included.
    return findInTree(this, [&](TTreeListItem* item) { return item->GetRecordItemsText(0) == caption; });
}

TTreeListItem* TTreeListItems::FindItemWithRecordText(const QString& text, int32_t pos) const
{
    return findInTree(this, [&](TTreeListItem* item) { return item->GetRecordItemsText(pos) == text; });
}

TTreeListItems* TTreeListItem::ParentItems() const
{
    return F_Parent ? F_Parent->SubItems() : F_TreeListView->F_Items;
}

// Climbs from this item to the ancestor, or itself, that sits directly in List. A null List means
// the root list. Returns null if none does.
TTreeListItem* TTreeListItem::GetParentInList(TTreeListItems* List)
{
    if (!List)
        List = F_TreeListView->F_Items;
    for (TTreeListItem* item = this; item; item = item->F_Parent) {
        if (item->ParentItems() == List)
            return item;
    }
    return nullptr;
}

TTreeListItem* TTreeListItem::GetNextItemIgnoringChildren()
{
    for (TTreeListItem* item = this; item; item = item->F_Parent) {
        TTreeListItems* list = item->ParentItems();
        // An item missing from its list gets next 0 and is skipped over, so the search moves on to
        // its parent.
        int32_t next = list->indexOfItem(item) + 1;
        if (next > 0 && next < list->Count())
            return list->Get(next);
    }
    return nullptr;
}

TTreeListItem* TTreeListItem::GetNextItem()
{
    // Children are entered even when collapsed; the last item of the tree returns itself rather
    // than null.
    if (HasSubItems())
        return F_SubItems->Get(0);
    TTreeListItem* next = GetNextItemIgnoringChildren();
    return next ? next : this;
}

TTreeListItem* TTreeListItem::GetPrevItem()
{
    TTreeListItems* list = ParentItems();
    int32_t index = list->indexOfItem(this);
    if (index > 0)
        return list->Get(index - 1)->GetLastSubSubItem();
    // The first child gives its parent, and the first top-level item gives itself.
    return F_Parent ? F_Parent : this;
}

TTreeListItem* TTreeListItem::GetLastSubSubItem()
{
    TTreeListItem* item = this;
    while (item->HasSubItems())
        item = item->F_SubItems->Get(item->F_SubItems->Count() - 1);
    return item;
}

TTreeListItem* TTreeListItem::GetLastVisibleSubSubItem()
{
    TTreeListItem* item = this;
    // Stops at the first collapsed level, giving the last row drawn under this item.
    while (item->HasSubItems() && item->F_Expanded)
        item = item->F_SubItems->Get(item->F_SubItems->Count() - 1);
    return item;
}

TTreeListItem* TTreeListItem::GetNextVisibleItem(int32_t Delta)
{
    if (Delta < 0)
        return GetPrevVisibleItem(Delta == INT32_MIN ? INT32_MAX : -Delta);
    TTreeListItem* item = this;
    for (int32_t step = 0; step < Delta; ++step) {
        // Each step enters an expanded item's first child, otherwise the next item ignoring
        // children. Walking stops on the last row.
        TTreeListItem* next = item->HasSubItems() && item->F_Expanded
                                  ? item->F_SubItems->Get(0)
                                  : item->GetNextItemIgnoringChildren();
        if (!next)
            break;
        item = next;
    }
    return item;
}

TTreeListItem* TTreeListItem::GetPrevVisibleItem(int32_t Delta)
{
    if (Delta < 0)
        return GetNextVisibleItem(Delta == INT32_MIN ? INT32_MAX : -Delta);
    TTreeListItem* item = this;
    for (int32_t step = 0; step < Delta; ++step) {
        TTreeListItems* list = item->ParentItems();
        int32_t index = list->indexOfItem(item);
        if (index > 0)
            item = list->Get(index - 1)->GetLastVisibleSubSubItem();
        else if (item->F_Parent)
            item = item->F_Parent;
        else
            break; // the first top-level item stays put for every remaining step
    }
    return item;
}

void TTreeListItem::GetParentHierarchyStack(TItemHierarchyStack& stack)
{
    // Slot 0 is filled once per level going up while earlier entries shift right. It ends with the
    // root level first and this item last, e.g. C at index 2 under B at index 1 gives (root, 1),
    // (B's children, 2).
    stack = TItemHierarchyStack();
    for (TTreeListItem* item = this; item; item = item->F_Parent) {
        stack.size += 1;
        if (size_t(stack.size) > stack.stack.size())
            growStack(stack);
        std::move_backward(stack.stack.begin(), stack.stack.begin() + stack.size - 1,
                           stack.stack.begin() + stack.size);
        TTreeListItems* list = item->ParentItems();
        stack.stack[0] = {list, list->indexOfItem(item)};
    }
}

// Steps the stack to the next item in tree order. It descends into children, but only into
// expanded ones when mustBeVisible; otherwise it advances the top entry and pops used-up levels.
// Null once the root level runs out, with size then 0.
TTreeListItem* TTreeListItem::GetNextFromHierarchyStack(TItemHierarchyStack& stack, bool mustBeVisible)
{
    TESSARAL_ASSERT(stack.size > 0);
    const TItemHierarchyStackEntry& current = stack.stack[size_t(stack.size - 1)];
    TESSARAL_ASSERT(current.list && current.index >= 0 && current.index < current.list->Count() &&
                    current.list->Get(current.index) == this);

    if (HasSubItems() && (F_Expanded || !mustBeVisible)) {
        // Storage grows before the new level is written at index size.
        if (size_t(stack.size) == stack.stack.size())
            growStack(stack);
        stack.stack[size_t(stack.size)] = {F_SubItems, 0};
        stack.size += 1;
        return F_SubItems->Get(0);
    }
    TItemHierarchyStackEntry* top = &stack.stack[size_t(stack.size - 1)];
    top->index += 1;
    while (top->index >= top->list->Count()) {
        stack.size -= 1;
        if (stack.size == 0)
            return nullptr;
        top = &stack.stack[size_t(stack.size - 1)];
        top->index += 1;
    }
    return top->list->Get(top->index);
}

TRect TTreeListItem::getBounds(int32_t column)
{
    TTreeListView* view = F_TreeListView;
    TRect r;
    // Only visible rows are counted; the top is the row index times the row height, offset by
    // TopPos.
    r.Top = view->F_Items->RealIndexOf(this, {}) * view->RowHeight() + view->TopPos();
    r.Bottom = r.Top + view->RowHeight();
    // Column -1 spans the header width. A valid column takes its section shifted by the horizontal
    // scroll. Any other column keeps the rectangle's default Left and Right.
    if (column == -1) {
        r.Left = 0;
        r.Right = view->F_Header->Width();
    } else if (column >= 0 && column < view->Columns()->Count()) {
        THeaderSection* section = view->ColumnFromOriginalIndex(column);
        r.Left = section->Left() - view->F_HScroll->Position();
        r.Right = r.Left + section->Width();
    }
    return r;
}

TRect TTreeListItem::getMaxTextBounds(int32_t column)
{
    TRect r = getBounds(column);
    // Columns after the first are inset 3 pixels on their aligned side. Column 0 starts past the
    // indentation and image plus 3. Left never passes Right.
    if (column > 0 && column < F_TreeListView->Columns()->Count()) {
        switch (F_TreeListView->ColumnFromOriginalIndex(column)->Alignment()) {
        case taLeftJustify:
            r.Left += 3;
            break;
        case taRightJustify:
            r.Right -= 3;
            break;
        case taCenter:
            break;
        }
    } else if (column == 0) {
        r.Left += getTextOffset(0) + 3;
    }
    if (r.Left > r.Right)
        r.Left = r.Right;
    return r;
}

int32_t TTreeListItem::getTextOffset(int32_t column)
{
    if (column != 0)
        return 0;
    // Only column 0 is indented. Level 2 with indentation 4 and a 16-wide image gives 30 + 4 + 19
    // = 53.
    int32_t offset = 15 * F_Indent + F_TreeListView->TreeColumnIndentation;
    if (F_ImageBitmap)
        offset += F_ImageBitmap->Width() + 3;
    else if (F_ImageIndex >= 0 && F_TreeListView->F_ImageList)
        offset += F_TreeListView->F_ImageList->Width() + 3;
    return offset;
}

int32_t TTreeListItem::getButtonLeft()
{
    // The same 15-pixel step per level, 5 pixels in from the tree column's left.
    return F_TreeListView->F_TreeSectionPos.Left + 15 * F_Indent + 5;
}

TTreeListItem* TTreeListItem::GetItemAtPos(TTreeListView* listView, int32_t TestY, int32_t& startY)
{
    int32_t rowHeight = listView->RowHeight();
    // startY is this row's top and moves past each row walked. A y exactly on a row's top or
    // bottom edge matches no row.
    if (startY < TestY && TestY < startY + rowHeight)
        return this;
    startY += rowHeight;
    if (F_Expanded && HasSubItems()) {
        for (int32_t i = 0, count = F_SubItems->Count(); i < count; ++i) {
            if (TTreeListItem* hit = F_SubItems->Get(i)->GetItemAtPos(listView, TestY, startY))
                return hit;
        }
    }
    return nullptr;
}

TTreeListRecordItem* TTreeListItem::GetRecordItemAtPos(TTreeListView* listView, int32_t TestX)
{
    // Works in content x, summing header section widths in Items order. Cells beyond the shorter
    // of the sections and the record items are never returned.
    int32_t x = TestX + listView->F_HScroll->Position();
    if (x < 0)
        return nullptr;
    THeaderSections* sections = listView->Columns();
    int32_t last = std::min(sections->Count() - 1, F_RecordItems->Count() - 1);
    int32_t left = 0;
    for (int32_t k = 0; k <= last && x >= left; ++k) {
        int32_t width = sections->Items(k)->Width();
        if (x < left + width)
            return F_RecordItems->Get(k);
        left += width;
    }
    return nullptr;
}

int32_t TTreeListItem::GetMaxColumnWidth(int32_t id)
{
    int32_t result;
    // The widest need among this item and all its descendants, collapsed ones included; column 0
    // adds 15 per level plus 16.
    if (id == 0)
        result = F_RecordItems->Get(0)->GetNecessaryWidth(nullptr) + 15 * F_Indent + 16;
    else
        result = id < F_RecordItems->Count() ? F_RecordItems->Get(id)->GetNecessaryWidth(nullptr) : 0;
    for (int32_t i = 0, count = HasSubItems() ? F_SubItems->Count() : 0; i < count; ++i)
        result = std::max(result, F_SubItems->Get(i)->GetMaxColumnWidth(id));
    return result;
}
