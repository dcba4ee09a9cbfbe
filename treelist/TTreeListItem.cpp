#include "treelist/TTreeListItem.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TApplication.h"
#include "treelist/TreeListView.h"

#include <atomic>

namespace {

std::atomic<uint64_t> lastSerial{0};

} // namespace

TTreeListItem::TTreeListItem(TTreeListItem* parent, TTreeListView* TreeListView, const QString& ACaption)
{
    TESSARAL_ASSERT(TreeListView != nullptr);
    F_Parent = parent;
    F_Indent = parent ? parent->F_Indent + 1 : 0;
    F_TreeListView = TreeListView;
    F_Selected = false;
    F_Serial = lastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
    // A handler that raises while the item is being built leaves nothing
    // behind: the item is torn down as if it had been freed.
    try {
        F_RecordItems = new TRecordItemList(
            [TreeListView](TObjectList* list, TListEventTyp typ) { TreeListView->recordItemListEvent(list, typ); });
        F_RecordItems->Owner = this;
        F_RecordItems->Add(ACaption);
        Expand();
    } catch (...) {
        teardown();
        throw;
    }
}

TTreeListItem::~TTreeListItem()
{
    teardown();
}

// Drops every reference the view keeps to the item, then frees the cells and
// the children, all under one redraw block.
void TTreeListItem::teardown()
{
    TTreeListView* view = F_TreeListView;
    // Taken out of its view with every other item: the view forgot them all
    // then, and may be gone by now.
    if (!view) {
        freeLists();
        return;
    }
    view->f_sortState.ItemsRemoved();
    view->beginRedrawBlock();
    if (view->F_Focused == this)
        view->Setfocused(nullptr);
    if (view->F_TopItem == this)
        view->F_TopItem = nullptr;
    if (F_Selected)
        view->F_SelCount -= 1;
    if (view->F_BaseSelect == this)
        view->F_BaseSelect = nullptr;
    if (view->F_ClickedItem == this)
        view->F_ClickedItem = nullptr;
    if (view->f_searchMarkItem == this) {
        view->f_searchMarkItem = nullptr;
        view->f_searchMarkVisible = false;
    }
    if (view->hotTrackedRecordItem && F_RecordItems && F_RecordItems->IndexOf(view->hotTrackedRecordItem) >= 0)
        view->hotTrackedRecordItem = nullptr;
    ++view->f_itemsGone;
    view->f_shownRows.Forget();
    freeLists();
    // No exception may leave a destructor: what the last release of the
    // block raises (a change handler run by the layout or the paint) goes to
    // the application's handler instead.
    try {
        view->endRedrawBlock();
    } catch (...) {
        Application->HandleException(view);
    }
}

void TTreeListItem::freeLists()
{
    if (F_RecordItems) {
        F_RecordItems->onListEvent = nullptr;
        delete F_RecordItems;
        F_RecordItems = nullptr;
    }
    if (F_SubItems) {
        F_SubItems->onListEvent = nullptr;
        delete F_SubItems;
        F_SubItems = nullptr;
    }
}

std::vector<void*> TTreeListItem::leaveView()
{
    F_TreeListView = nullptr;
    if (!F_SubItems)
        return {};
    F_SubItems->F_TreeListView = nullptr;
    return F_SubItems->TakeEntries();
}

void TTreeListItem::SetRecordItems(TRecordItemList* list)
{
    F_RecordItems->Assign(list);
}

TTreeListItems* TTreeListItem::makeSubItems() const
{
    F_SubItems = new TTreeListItems(const_cast<TTreeListItem*>(this), F_TreeListView);
    return F_SubItems;
}

void TTreeListItem::SetSubItems(TTreeListItems* list)
{
    SubItems()->Assign(list);
}

QString TTreeListItem::Text() const
{
    if (F_RecordItems->Count() == 0)
        return QString();
    return F_RecordItems->Get(0)->F_Text;
}

void TTreeListItem::SetText(const QString& value)
{
    if (F_RecordItems->Count() > 0)
        F_RecordItems->Get(0)->SetText(value);
    else
        F_RecordItems->Add(value);
}

QString TTreeListItem::GetRecordItemsText(int32_t i) const
{
    if (i < F_RecordItems->Count())
        return F_RecordItems->Get(i)->F_Text;
    return QString();
}

const QString& TTreeListItem::CellText(int32_t i) const
{
    static const QString empty;
    const int32_t count = F_RecordItems->Count();
    if (i >= count)
        return empty;
    if (i < 0)
        return F_RecordItems->Get(i)->F_Text; // raises the index error
    return static_cast<TTreeListRecordItem*>(static_cast<TObject*>(F_RecordItems->List()[i]))->F_Text;
}

void TTreeListItem::SetRecordItemsText(int32_t i, const QString& AValue)
{
    int32_t count = F_RecordItems->Count();
    if (i < count) {
        F_RecordItems->Get(i)->SetText(AValue);
        return;
    }
    // One allocation for a jump over several cells; single appends leave the
    // growth to the list.
    if (i > count && F_RecordItems->Capacity() < i + 1)
        F_RecordItems->SetCapacity(i + 1);
    for (int32_t k = count; k < i; ++k)
        F_RecordItems->Add();
    auto* cell = new TTreeListRecordItem(this);
    cell->F_Text = AValue;
    F_RecordItems->AddItem(cell);
    invalidateRow();
}

void TTreeListItem::cellsChanged()
{
    if (F_TreeListView)
        F_TreeListView->itemCellsChanged(this);
}

void TTreeListItem::invalidateRow()
{
    if (!F_TreeListView)
        return;
    F_TreeListView->invalidateItem(this);
    F_TreeListView->sheduleInternRepaint();
}

void TTreeListItem::AssignCaptions(const QStringList& captions)
{
    int32_t n = int32_t(captions.size());
    while (F_RecordItems->Count() > n) {
        int32_t last = F_RecordItems->Count() - 1;
        TTreeListRecordItem* cell = F_RecordItems->Get(last);
        F_RecordItems->Delete(last);
        delete cell;
    }
    int32_t kept = F_RecordItems->Count();
    for (int32_t i = 0; i < kept; ++i)
        F_RecordItems->Get(i)->SetText(captions.at(i));
    for (int32_t i = kept; i < n; ++i)
        F_RecordItems->Add(captions.at(i));
}

void TTreeListItem::SetSelected(bool Value)
{
    if (Value == F_Selected)
        return;
    TTreeListView* view = F_TreeListView;
    F_Selected = Value;
    if (Value && !view->F_Options.Contains(tlvoMultiSelect)) {
        const TItemRef self = view->keep(this);
        view->Setfocused(this);
        // An OnSelect handler may have freed this item or taken it out of
        // the tree. It stays counted as selected; the teardown of a freed
        // item has already taken it off the count.
        if (!view->stillInTree(self)) {
            view->F_SelCount += 1;
            return;
        }
    }
    view->F_SelCount += Value ? 1 : -1;
    view->DoSelect(this);
    view->invalidateItem(this);
    view->internPaint(false);
}

void TTreeListItem::SetMouseSelected(bool Value)
{
    if (Value == F_MouseSelected)
        return;
    F_MouseSelected = Value;
    F_TreeListView->invalidateItem(this);
}

bool TTreeListItem::SeemsSelected() const
{
    if (F_TreeListView->F_MouseSelecting != msNone)
        return F_Selected != F_MouseSelected;
    return F_Selected;
}

void TTreeListItem::SetSelectionFlags(bool aSelected, bool aMouseSelected)
{
    if ((aSelected != aMouseSelected) != (F_Selected != F_MouseSelected))
        F_TreeListView->invalidateItem(this);
    F_Selected = aSelected;
    F_MouseSelected = aMouseSelected;
}

void TTreeListItem::SetExpanded(bool value)
{
    if (value)
        Expand();
    else
        Collapse();
}

void TTreeListItem::Expand()
{
    if (F_Expanded)
        return;
    F_Expanded = true;
    // Without children the item shows one row either way.
    if (HasSubItems()) {
        F_TreeListView->f_shownRowCount = -1;
        F_TreeListView->f_shownRows.Forget();
    }
    F_TreeListView->internRepaint();
    if (F_TreeListView->OnItemExpanded)
        F_TreeListView->OnItemExpanded(F_TreeListView, this);
}

void TTreeListItem::Collapse()
{
    if (!F_Expanded)
        return;
    F_Expanded = false;
    // Without children the item shows one row either way.
    if (HasSubItems()) {
        F_TreeListView->f_shownRowCount = -1;
        F_TreeListView->f_shownRows.Forget();
    }
    F_TreeListView->internRepaint();
    if (F_TreeListView->OnItemCollapsed)
        F_TreeListView->OnItemCollapsed(F_TreeListView, this);
}
