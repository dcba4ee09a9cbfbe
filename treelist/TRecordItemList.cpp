/*
 * Gives typed access to one item's cells and reports each change of them to the owning item's
 * view. When every new cell belongs to Owner, the change goes to the view's itemCellsChanged. When
 * a cell of another item is among them, the view's sort state stops tracking instead.
 */
#include "treelist/TRecordItemList.h"

#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListRecordItem.h"
#include "treelist/TreeListView.h"

#include <algorithm>

TTreeListRecordItem* TRecordItemList::Get(int32_t Index) const
{
    return static_cast<TTreeListRecordItem*>(static_cast<TObject*>(TList::Get(Index)));
}

void TRecordItemList::Put(int32_t Index, TTreeListRecordItem* Item)
{
    TList::Put(Index, static_cast<TObject*>(Item));
    cellsChanged(Index);
}

TTreeListRecordItem* TRecordItemList::Add()
{
    auto* cell = new TTreeListRecordItem(Owner);
    AddObject(cell);
    return cell;
}

TTreeListRecordItem* TRecordItemList::Add(const QString& s)
{
    TTreeListRecordItem* cell = Add();
    cell->SetText(s);
    return cell;
}

void TRecordItemList::AddItem(TTreeListRecordItem* recordItem)
{
    // The cell now belongs to this list's item, which frees it and whose row
    // shows it; its first item may be gone by the time it is drawn.
    recordItem->F_Parent = Owner;
    AddObject(recordItem);
}

void TRecordItemList::changed(TListEventTyp typ)
{
    switch (typ) {
    case levBeginEdit:
    case levEndEdit:
        break;
    case levAdd:
        // Only the appended cell is new.
        cellsChanged(Count() - 1);
        break;
    // After an insert or an assign any entry may be new, so every cell is checked.
    case levInsert:
    case levAssign:
        cellsChanged(0);
        break;
    // Clear, delete, exchange, move and sort bring no new cell: starting at Count() checks none
    // and only tells the view.
    default:
        cellsChanged(Count());
        break;
    }
}

void TRecordItemList::cellsChanged(int32_t newFrom)
{
    if (!Owner || !Owner->TreeListView())
        return;
    TTreeListSortState& state = Owner->TreeListView()->f_sortState;
    for (int32_t i = std::max(newFrom, 0); i < Count(); ++i) {
        const TTreeListRecordItem* cell = Get(i);
        if (cell && cell->Parent() != Owner) {
            state.StopTracking();
            return;
        }
    }
    Owner->TreeListView()->itemCellsChanged(Owner);
}
