#pragma once
// An ordered list of untyped pointers. Bad indexes raise EListError
// "List index out of bounds (%d)" and leave the list unchanged.
//
// Clear is virtual so that owning lists can free what they hold. A C++ base
// destructor only ever runs its own class's Clear, so ~TList merely drops the
// storage: a derived list that must free its entries (or report its own
// clearing) at destruction does so in its own destructor, which runs first.

#include "platform/rtl/TObject.h"

#include <cstdint>
#include <functional>
#include <vector>

// <0 when Item1 sorts before Item2, 0 when equal, >0 when after.
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

class TList : public TObject {
public:
    TList() = default;
    ~TList() override;

    QString ClassName() const override { return QStringLiteral("TList"); }

    int32_t Count() const { return int32_t(FList.size()); }
    // Growing the count appends nil entries; shrinking drops entries.
    void SetCount(int32_t NewCount);
    int32_t Capacity() const { return FCapacity; }
    // Raises EListError "List capacity out of bounds (%d)" below Count.
    void SetCapacity(int32_t NewCapacity);

    void* Get(int32_t Index) const;
    void Put(int32_t Index, void* Item);
    // The indexed property: Items(i) reads, SetItems(i, p) writes.
    void* Items(int32_t Index) const { return Get(Index); }
    void SetItems(int32_t Index, void* Item) { Put(Index, Item); }
    void* operator[](int32_t Index) const { return Get(Index); }
    // The entries themselves, unchecked, for loops that check their bounds
    // once; valid until the count or the capacity next changes.
    void** List()
    {
        settle();
        return FList.data();
    }
    void* const* List() const
    {
        settle();
        return FList.data();
    }

    int32_t Add(void* Item);
    // Index runs from 0 to Count (appending).
    void Insert(int32_t Index, void* Item);
    void Delete(int32_t Index);
    void Exchange(int32_t Index1, int32_t Index2);
    // Equal indexes do nothing and are not checked.
    void Move(int32_t CurIndex, int32_t NewIndex);
    // Removes the first entry equal to Item; returns its index, -1 if absent.
    int32_t Remove(void* Item);
    // Removes the first entry equal to Item and returns Item, nil if absent.
    void* Extract(void* Item);
    int32_t IndexOf(void* Item) const;
    void* First() const;
    void* Last() const;
    // Drops every nil entry.
    void Pack();
    // Sorts with Compare. The list is rearranged only once the sort has
    // finished, so a Compare that raises leaves it as it was.
    void Sort(const TListSortCompare& Compare);
    // Empties the list and its capacity.
    virtual void Clear();

protected:
    [[noreturn]] static void IndexError(int32_t Index);
    void CheckIndex(int32_t Index) const;

    // A derived list may leave the order of its entries to be settled when
    // they are next looked at: every call that reads or changes entries by
    // their places runs SettleOrder first, once; Count and appending do
    // not. SettleOrder runs with the mark cleared, so what it reads of the
    // list is taken as it stands.
    void SetOrderDue() { FOrderDue = true; }
    void OrderSettled() { FOrderDue = false; }
    bool OrderDue() const { return FOrderDue; }
    virtual void SettleOrder() {}
    // The entries as they stand, their order perhaps not settled.
    void** UnsettledList() { return FList.data(); }
    void* const* UnsettledList() const { return FList.data(); }
    // Hands the entries over as they stand, their order unsettled, and
    // leaves the list empty without a capacity; nothing is copied.
    std::vector<void*> TakeEntries();

private:
    void Grow();
    // Reading the entries settles their order: what is read stays the same
    // list, only its order becomes the one it is due to have.
    void settle() const
    {
        if (FOrderDue) {
            FOrderDue = false;
            const_cast<TList*>(this)->SettleOrder();
        }
    }

    std::vector<void*> FList;
    int32_t FCapacity = 0;
    mutable bool FOrderDue = false;
};
