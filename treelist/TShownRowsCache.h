#pragma once
// Where the items of a view's lists lie among the rows the view shows, kept
// from one question to the next while the tree does not change: the row of
// an item and the item at a row are then found without walking the rows
// before them. A level whose items have no children ("flat", as a long file
// list is) needs no table at all: an item's row there is its index. The
// item lists tell the cache of every change (their change events, and
// expansions); it forgets what a change may have made wrong.

#include <cstdint>
#include <unordered_map>
#include <vector>

class TTreeListItem;
class TTreeListItems;

class TShownRowsCache {
public:
    // Rows the items of list show with their descendants: collapsed ones'
    // children counted too when countCollapsed.
    int32_t Rows(const TTreeListItems* list, bool countCollapsed);
    // Rows the items before index show.
    int32_t RowsBefore(const TTreeListItems* list, int32_t index, bool countCollapsed);
    // The index of the item whose rows hold row (0 <= row < Rows).
    int32_t IndexAtRow(const TTreeListItems* list, int32_t row, bool countCollapsed);

    // Added was appended to list.
    void Appended(const TTreeListItems* list, const TTreeListItem* added);
    // The items of list changed places among themselves.
    void Reordered(const TTreeListItems* list);
    // Anything else: the rows, or an expansion, changed.
    void Forget() { FLevels.clear(); }
    // list goes away.
    void Forget(const TTreeListItems* list) { FLevels.erase(list); }

    // An item may now stand in a list other than its parent's, or twice:
    // the tree is then walked as it is, not looked up by parents and
    // indexes, until the view's items are emptied.
    void MarkIrregular()
    {
        FIrregular = true;
        Forget();
    }
    bool Irregular() const { return FIrregular; }
    void TreeEmptied() { FIrregular = false; }

private:
    struct TLevel {
        int32_t Count = 0;
        bool Flat = true;
        bool Built[2] = {false, false};
        // Per counting: the rows before each item, and all rows at the end.
        std::vector<int32_t> Before[2];
    };
    TLevel& levelOf(const TTreeListItems* list, bool countCollapsed);

    std::unordered_map<const TTreeListItems*, TLevel> FLevels;
    bool FIrregular = false;
};
