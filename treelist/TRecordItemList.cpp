#include "treelist/TRecordItemList.h"

#include "treelist/TTreeListRecordItem.h"

TTreeListRecordItem* TRecordItemList::Get(int32_t Index) const
{
    return static_cast<TTreeListRecordItem*>(static_cast<TObject*>(TList::Get(Index)));
}

void TRecordItemList::Put(int32_t Index, TTreeListRecordItem* Item)
{
    TList::Put(Index, static_cast<TObject*>(Item));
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
    AddObject(recordItem);
}
