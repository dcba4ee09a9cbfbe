/*
 * Keeps the entries in a std::vector and tracks the capacity separately in FCapacity, which Grow
 * raises in steps; every call that reads or changes entries by position first runs settle, so a
 * derived list puts its order right once before the entries are used.
 */
#include "platform/rtl/TList.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <utility>

TList::~TList()
{
    // Inside the destructor, any SettleOrder that settle reaches is TList's own, which does
    // nothing.
    TList::Clear();
}

void TList::IndexError(int32_t Index)
{
    throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {Index}));
}

void TList::CheckIndex(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
}

void TList::SetCount(int32_t NewCount)
{
    settle();
    if (NewCount < 0)
        throw EListError(Format(QStringLiteral("List count out of bounds (%d)"), {NewCount}));
    if (NewCount > FCapacity)
        SetCapacity(NewCount);
    FList.resize(size_t(NewCount), nullptr);
}

void TList::SetCapacity(int32_t NewCapacity)
{
    // Capacity never drops below Count; resizing copies the entries into a vector reserved for
    // NewCapacity.
    if (NewCapacity < Count())
        throw EListError(Format(QStringLiteral("List capacity out of bounds (%d)"), {NewCapacity}));
    if (NewCapacity == FCapacity)
        return;
    std::vector<void*> resized;
    resized.reserve(size_t(NewCapacity));
    resized.assign(FList.begin(), FList.end());
    FList.swap(resized);
    FCapacity = NewCapacity;
}

// Grows by a quarter of the capacity once it is large, by small steps before.
void TList::Grow()
{
    // Steps from empty: 0, 4, 8, 12, 28, 44, 60, 76, then a quarter more each time, 76 to 95.
    int32_t delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
    SetCapacity(FCapacity + delta);
}

void* TList::Get(int32_t Index) const
{
    settle();
    CheckIndex(Index);
    return FList[size_t(Index)];
}

void TList::Put(int32_t Index, void* Item)
{
    settle();
    CheckIndex(Index);
    FList[size_t(Index)] = Item;
}

int32_t TList::Add(void* Item)
{
    int32_t index = Count();
    if (index == FCapacity)
        Grow();
    FList.push_back(Item);
    return index;
}

void TList::Insert(int32_t Index, void* Item)
{
    settle();
    if (Index < 0 || Index > Count())
        IndexError(Index);
    if (Count() == FCapacity)
        Grow();
    FList.insert(FList.begin() + Index, Item);
}

void TList::Delete(int32_t Index)
{
    settle();
    CheckIndex(Index);
    FList.erase(FList.begin() + Index);
}

void TList::Exchange(int32_t Index1, int32_t Index2)
{
    settle();
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

void TList::Move(int32_t CurIndex, int32_t NewIndex)
{
    settle();
    if (CurIndex == NewIndex)
        return;
    CheckIndex(NewIndex);
    // Get checks CurIndex; its settle does nothing more, since the order was settled above.
    void* item = Get(CurIndex);
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
}

int32_t TList::Remove(void* Item)
{
    int32_t index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* Item)
{
    // Tells a hit by its index, so a nil Item found in the list still returns nil.
    return Remove(Item) >= 0 ? Item : nullptr;
}

int32_t TList::IndexOf(void* Item) const
{
    settle();
    // Compares pointers, so the first entry holding the same address gives the index.
    auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : int32_t(it - FList.begin());
}

void* TList::First() const
{
    return Get(0);
}

void* TList::Last() const
{
    return Get(Count() - 1);
}

void TList::Pack()
{
    settle();
    FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end());
}

void TList::Sort(const TListSortCompare& Compare)
{
    settle();
    if (Count() < 2 || !Compare)
        return;
    std::vector<void*> sorted(FList);
    // Stable, so entries that Compare calls equal keep their relative order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](void* a, void* b) { return Compare(a, b) < 0; });
    std::copy(sorted.begin(), sorted.end(), FList.begin());
}

std::vector<void*> TList::TakeEntries()
{
    // The mark is dropped without running SettleOrder, so the caller gets the entries in their
    // unsettled order.
    FOrderDue = false;
    FCapacity = 0;
    return std::exchange(FList, {});
}

void TList::Clear()
{
    settle();
    FList.clear();
    // Count is zero here, so shrinking the capacity to 0 cannot raise.
    SetCapacity(0);
}
