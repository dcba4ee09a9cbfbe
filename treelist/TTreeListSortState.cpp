#include "treelist/TTreeListSortState.h"

#include <utility>

void TTreeListSortState::ItemChanged(TTreeListItems* Level, TTreeListItem* Item)
{
    if (!FKnown)
        return;
    // Filling a row sets several cells in a row.
    if (!FChanges.empty() && FChanges.back().Item == Item)
        return;
    if (FChanges.size() >= kMaxChanges) {
        Forget();
        return;
    }
    FChanges.push_back({Level, Item, -1});
}

void TTreeListSortState::ItemAppended(TTreeListItems* Level, TTreeListItem* Item, int32_t Index)
{
    if (!FKnown)
        return;
    // A new item's first cell is set before the item joins its list.
    if (!FChanges.empty() && FChanges.back().Item == Item) {
        FChanges.back() = {Level, Item, Index};
        return;
    }
    if (FChanges.size() >= kMaxChanges) {
        Forget();
        return;
    }
    FChanges.push_back({Level, Item, Index});
}

void TTreeListSortState::ItemsRemoved()
{
    // A noted item may be gone, and its list with it.
    if (!FChanges.empty())
        Forget();
}

void TTreeListSortState::Forget()
{
    FKnown = false;
    FChanges.clear();
}

void TTreeListSortState::StopTracking()
{
    FTracking = false;
    Forget();
}

TTreeListSortState::TPending TTreeListSortState::BeginSort(int32_t Column, bool Inverted, uint32_t HandlerStamp)
{
    TPending pending;
    pending.Known = FKnown && FTracking && Column == FColumn && Inverted == FInverted && HandlerStamp == FHandlerStamp;
    pending.Changes = std::move(FChanges);
    FChanges.clear();
    FColumn = Column;
    FInverted = Inverted;
    FHandlerStamp = HandlerStamp;
    // Changes made while the sort runs (by a compare handler) are noted
    // against the order it leaves.
    FKnown = FTracking;
    FSorting = true;
    return pending;
}

void TTreeListSortState::SortFailed()
{
    FSorting = false;
    Forget();
}
