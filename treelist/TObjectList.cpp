#include "treelist/TObjectList.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FreedMemory.h"
#include "treelist/TFixedBlockPool.h"

#include <algorithm>

TObjectList::TObjectList(TListEvent listEvent) : onListEvent(std::move(listEvent)) {}

TObjectList::~TObjectList()
{
    const int32_t freed = freeObjects();
    TList::Clear();
    GiveBackWhenLarge(freed);
    Clear();
}

// Frees in index order; while an object's destructor runs, the entries
// before it are nil and its own entry still holds it.
int32_t TObjectList::freeObjects()
{
    int32_t freed = 0;
    for (int32_t i = 0; i < Count(); ++i, ++freed) {
        delete static_cast<TObject*>(TList::Get(i));
        TList::Put(i, nullptr);
    }
    return freed;
}

void TObjectList::GiveBackWhenLarge(int32_t Freed)
{
    if (Freed < kLargeList)
        return;
    // The control's objects come from pools of their own: their chunks
    // that no object uses any longer go back to the system, then the
    // heap's free pages.
    TFixedBlockPool::GiveBackUnusedChunksOfEveryPool();
    GiveFreedMemoryBack();
}

void TObjectList::BeginEdit()
{
    notify(levBeginEdit);
}

void TObjectList::EndEdit()
{
    notify(levEndEdit);
}

int32_t TObjectList::AddObject(TObject* Item)
{
    int32_t index = TList::Add(Item);
    notify(levAdd);
    return index;
}

void TObjectList::InsertObject(int32_t Index, TObject* Item)
{
    TList::Insert(Index, Item);
    notify(levInsert);
}

int32_t TObjectList::RemoveObject(TObject* Item)
{
    int32_t index = TList::Remove(Item);
    delete Item;
    notify(levDelete);
    return index;
}

void TObjectList::Clear()
{
    notify(levBeginEdit);
    const int32_t freed = freeObjects();
    TList::Clear();
    GiveBackWhenLarge(freed);
    notify(levClear);
    notify(levEndEdit);
}

void TObjectList::Delete(int32_t Index)
{
    TList::Delete(Index);
    notify(levDelete);
}

void TObjectList::Exchange(int32_t Index1, int32_t Index2)
{
    TList::Exchange(Index1, Index2);
    notify(levExchange);
}

void TObjectList::Move(int32_t CurIndex, int32_t NewIndex)
{
    if (CurIndex != NewIndex)
        TList::Move(CurIndex, NewIndex);
    notify(levMove);
}

void TObjectList::Sort(const TListSortCompare& Compare)
{
    TList::Sort(Compare);
    notify(levSort);
}

void TObjectList::Assign(TList* list)
{
    if (!list)
        throw EConvertError(QStringLiteral("Cannot assign a nil to a %1").arg(ClassName()));
    int32_t n = list->Count();
    TList::SetCount(n);
    for (int32_t i = 0; i < n; ++i)
        TList::Put(i, list->Get(i));
    notify(levAssign);
}
