#include "treelist/TTreeListItems.h"

#include "treelist/TDetachedItems.h"
#include "treelist/TreeListView.h"

#include <memory>

TListEvent TTreeListItems::itemListEventOf(TTreeListView* view)
{
    if (!view)
        return {};
    return [view](TObjectList* list, TListEventTyp typ) { view->itemListEvent(list, typ); };
}

TTreeListItems::TTreeListItems(TTreeListItem* parent, TTreeListView* TreeListView)
    : TObjectList(itemListEventOf(TreeListView)), F_Parent(parent), F_TreeListView(TreeListView)
{
}

TTreeListItems::~TTreeListItems()
{
    if (F_TreeListView)
        F_TreeListView->f_shownRows.Forget(this);
}

TTreeListItem* TTreeListItems::Get(int32_t Index) const
{
    return static_cast<TTreeListItem*>(static_cast<TObject*>(TList::Get(Index)));
}

void TTreeListItems::Put(int32_t Index, TTreeListItem* Item)
{
    TList::Put(Index, static_cast<TObject*>(Item));
    // No event reports the write; the level's order and row count are no
    // longer known.
    dropSortKeys();
    if (F_TreeListView) {
        ++F_TreeListView->f_listChanges;
        F_TreeListView->f_sortState.Forget();
        F_TreeListView->f_shownRowCount = -1;
        F_TreeListView->f_shownRows.MarkIrregular();
    }
}

void TTreeListItems::numberItems(int32_t from, int32_t to) const
{
    // Where they stand: numbering settles no order.
    void* const* entries = UnsettledList();
    for (int32_t i = from; i < to; ++i)
        if (entries[i])
            static_cast<TTreeListItem*>(static_cast<TObject*>(entries[i]))->F_IndexHint = i;
}

int32_t TTreeListItems::indexOfItem(const TTreeListItem* item) const
{
    void* entry = static_cast<TObject*>(const_cast<TTreeListItem*>(item));
    if (!item || !F_TreeListView || F_TreeListView->f_shownRows.Irregular())
        return IndexOf(entry);
    const auto holdsAt = [&](int32_t i) { return i >= 0 && i < Count() && List()[i] == entry; };
    if (holdsAt(item->F_IndexHint))
        return item->F_IndexHint;
    // The items moved since they were numbered: numbered again, one search
    // serves every item of the list until the next move.
    numberItems(0, Count());
    return holdsAt(item->F_IndexHint) ? item->F_IndexHint : -1;
}

void TTreeListItems::ClearFreeingLater()
{
    TTreeListView* view = F_TreeListView;
    if (!view || this != view->F_Items) {
        Clear();
        return;
    }
    notify(levBeginEdit);
    try {
        // Where they stand: the order of items waiting for their places
        // does not matter any more.
        F_OrderedCount = 0;
        F_DueUpTo = 0;
        TDetachedItems::Adopt(TakeEntries());
        view->forgetItems();
        notify(levClear);
        // The list is empty, and reported so, before OnSelect tells of the
        // focus gone.
        view->Setfocused(nullptr);
    } catch (...) {
        notify(levEndEdit);
        throw;
    }
    notify(levEndEdit);
}

// Once in the list the item belongs to it, also when a change handler raises.
TTreeListItem* TTreeListItems::adopt(TTreeListItem* item)
{
    AddObject(item);
    return item;
}

TTreeListItem* TTreeListItems::Add(const QString& caption)
{
    auto item = std::make_unique<TTreeListItem>(F_Parent, F_TreeListView, caption);
    if (F_Parent)
        item->F_Indent = F_Parent->F_Indent + 1;
    return adopt(item.release());
}

TTreeListItem* TTreeListItems::Add(const QStringList& captions)
{
    auto item = std::make_unique<TTreeListItem>(F_Parent, F_TreeListView, QString());
    item->AssignCaptions(captions);
    return adopt(item.release());
}

TTreeListItem* TTreeListItems::Add(TTreeListItem* Parent, const QString& caption)
{
    if (!Parent)
        return Add(caption);
    return Parent->SubItems()->Add(caption);
}

// Keeps the view's account of what changed since its last sort and of how
// many rows it shows.
void TTreeListItems::changed(TListEventTyp typ)
{
    if (!F_TreeListView)
        return;
    // The item just appended, read where it stands: appending settles no
    // order.
    TTreeListItem* const added =
        typ == levAdd ? static_cast<TTreeListItem*>(static_cast<TObject*>(UnsettledList()[Count() - 1])) : nullptr;
    if (typ != levBeginEdit && typ != levEndEdit)
        ++F_TreeListView->f_listChanges;
    if (typ == levAdd && this == F_TreeListView->F_Items && F_TreeListView->f_shownRowCount >= 0) {
        // A row appended at the top level adds its own shown rows; filling
        // a long list row by row does not count it again each time.
        F_TreeListView->f_shownRowCount +=
            added->Expanded() && added->HasSubItems() ? added->SubItems()->GetRealItemCount({}) : 1;
    } else if (typ != levBeginEdit && typ != levEndEdit && typ != levSort && typ != levExchange && typ != levMove) {
        // An emptied top level is counted at once, so that rows appended
        // to it are counted as they come instead of all over again.
        F_TreeListView->f_shownRowCount =
            this == F_TreeListView->F_Items && Count() == 0 ? GetRealItemCount({}) : -1;
    }
    TShownRowsCache& rows = F_TreeListView->f_shownRows;
    switch (typ) {
    case levBeginEdit:
    case levEndEdit:
        break;
    case levAdd: {
        if (added->ParentItems() != this) {
            rows.MarkIrregular();
        } else {
            added->F_IndexHint = Count() - 1;
            rows.Appended(this, added);
        }
        break;
    }
    case levSort:
    case levExchange:
    case levMove:
        rows.Reordered(this);
        break;
    case levInsert:
    case levAssign:
        rows.MarkIrregular();
        break;
    default:
        rows.Forget();
        if (this == F_TreeListView->F_Items && Count() == 0)
            rows.TreeEmptied();
        break;
    }
    // Appending leaves the keys of the items before in step, and so does a
    // sort that moved them with the items.
    if (typ != levBeginEdit && typ != levEndEdit && typ != levAdd && !(typ == levSort && F_KeysKept))
        dropSortKeys();
    TTreeListSortState& state = F_TreeListView->f_sortState;
    switch (typ) {
    case levBeginEdit:
    case levEndEdit:
        break;
    case levAdd:
        state.ItemAppended(this, added, Count() - 1);
        break;
    case levDelete:
    case levClear:
        state.ItemsRemoved();
        break;
    case levSort:
        if (!state.Sorting())
            state.Forget();
        break;
    default:
        state.Forget();
        break;
    }
}
