#pragma once
// What changed in a view's items since its last complete sort, so that the
// next sort compares only what it must: nothing when nothing changed, the
// added and changed items alone when the rest kept its order, every level
// when the view lost track.
//
// The order of the items that did not change is taken to be still the one
// the last sort gave them: the comparison is a function of the two items'
// cells, the sort column, the direction and the compare handler in place,
// and a change of any of these is noted here.

#include <cstddef>
#include <cstdint>
#include <vector>

class TTreeListItem;
class TTreeListItems;

class TTreeListSortState {
public:
    struct TChange {
        TTreeListItems* Level;
        TTreeListItem* Item;
        // Its index in Level when it was appended; -1 when not known.
        int32_t Index;
    };

    // What the sort about to run must do.
    struct TPending {
        // The last sort's order still holds but for Changes.
        bool Known = false;
        std::vector<TChange> Changes;
    };

    // item's cells changed; Level is the list that holds it (or will).
    void ItemChanged(TTreeListItems* Level, TTreeListItem* Item);
    void ItemAppended(TTreeListItems* Level, TTreeListItem* Item, int32_t Index);
    // Entries left a level or were freed; the others keep their order.
    void ItemsRemoved();
    // The entries of a level were moved about.
    void Forget();
    // An item shows a cell that another item owns: a change of that cell
    // cannot be traced to every item it shows in, so every sort from now on
    // compares everything.
    void StopTracking();
    // Whether a change of an item's cells is noted as a change of that item.
    bool Tracking() const { return FTracking; }

    TPending BeginSort(int32_t Column, bool Inverted, uint32_t HandlerStamp);
    void EndSort() { FSorting = false; }
    void SortFailed();
    // The view's own sort reports each level it sorted; that is no change.
    bool Sorting() const { return FSorting; }

private:
    // Beyond this many, comparing every item is as cheap as placing them.
    static constexpr size_t kMaxChanges = 1024;

    bool FKnown = false;
    bool FTracking = true;
    bool FSorting = false;
    int32_t FColumn = 0;
    bool FInverted = false;
    uint32_t FHandlerStamp = 0;
    std::vector<TChange> FChanges;
};
