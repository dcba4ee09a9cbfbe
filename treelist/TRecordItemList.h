#pragma once
// The owning list of one item's cells.

#include "treelist/TFixedBlockPool.h"
#include "treelist/TObjectList.h"

#include <QString>

class TTreeListItem;
class TTreeListRecordItem;

class TRecordItemList : public TObjectList, public TPooledAllocation<TRecordItemList> {
public:
    // Built by the item with the owning list's constructor; the item sets
    // Owner right afterwards.
    using TObjectList::TObjectList;

    TTreeListRecordItem* Get(int32_t Index) const;
    // Replaces the entry without freeing the old cell and without an event.
    void Put(int32_t Index, TTreeListRecordItem* Item);
    TTreeListRecordItem* Items(int32_t Index) const { return Get(Index); }
    void SetItems(int32_t Index, TTreeListRecordItem* Item) { Put(Index, Item); }

    // A new empty cell of Owner, appended.
    TTreeListRecordItem* Add();
    // Appends an empty cell, then sets its text; the append is reported
    // while the cell is still empty.
    TTreeListRecordItem* Add(const QString& s);
    // Appends an existing cell, which becomes a cell of Owner.
    void AddItem(TTreeListRecordItem* recordItem);

    QString ClassName() const override { return QStringLiteral("TRecordItemList"); }

    TTreeListItem* Owner = nullptr;

protected:
    void changed(TListEventTyp typ) override;

private:
    // Tells the owner's view what a change of the cells means for sorting;
    // the cells from newFrom on are new in the list.
    void cellsChanged(int32_t newFrom);
};
