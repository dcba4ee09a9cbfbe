/*
 * Answers row questions from a level kept per list and built on first use. levelOf makes a list's
 * level again when its count differs from the stored one. It then fills the rows-before table of
 * the counting asked for, reaching child lists through Rows. The three queries read that table, or
 * use the index itself in a flat level. Appended keeps a level that an append leaves flat and
 * forgets all others; Reordered drops only a table.
 */
#include "treelist/TShownRowsCache.h"

#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"

#include <algorithm>

TShownRowsCache::TLevel& TShownRowsCache::levelOf(const TTreeListItems* list, bool countCollapsed)
{
    const int32_t count = list->Count();
    auto found = FLevels.find(list);
    // A new level starts flat and stays so until an item with children is found; neither
    // counting's table is built yet.
    if (found == FLevels.end() || found->second.Count != count) {
        TLevel level;
        level.Count = count;
        for (int32_t i = 0; i < count && level.Flat; ++i)
            level.Flat = !list->Get(i)->HasSubItems();
        found = FLevels.insert_or_assign(list, std::move(level)).first;
    }
    // Counting the rows below builds the levels below: found is looked up
    // again after that.
    const int mode = countCollapsed ? 1 : 0;
    if (!found->second.Flat && !found->second.Built[mode]) {
        // One entry more than items: items showing 1, 3 and 1 rows give 0, 1, 4, 5.
        std::vector<int32_t> before(size_t(count) + 1);
        int32_t rows = 0;
        for (int32_t i = 0; i < count; ++i) {
            before[size_t(i)] = rows;
            const TTreeListItem* item = list->Get(i);
            rows += 1;
            if ((countCollapsed || item->Expanded()) && item->HasSubItems())
                rows += Rows(item->SubItems(), countCollapsed);
        }
        before[size_t(count)] = rows;
        TLevel& level = FLevels[list];
        level.Before[mode] = std::move(before);
        level.Built[mode] = true;
        return level;
    }
    return found->second;
}

int32_t TShownRowsCache::Rows(const TTreeListItems* list, bool countCollapsed)
{
    if (list->Count() == 0)
        return 0;
    const TLevel& level = levelOf(list, countCollapsed);
    return level.Flat ? level.Count : level.Before[countCollapsed ? 1 : 0].back();
}

int32_t TShownRowsCache::RowsBefore(const TTreeListItems* list, int32_t index, bool countCollapsed)
{
    const TLevel& level = levelOf(list, countCollapsed);
    return level.Flat ? index : level.Before[countCollapsed ? 1 : 0][size_t(index)];
}

int32_t TShownRowsCache::IndexAtRow(const TTreeListItems* list, int32_t row, bool countCollapsed)
{
    const TLevel& level = levelOf(list, countCollapsed);
    if (level.Flat)
        return row;
    const std::vector<int32_t>& before = level.Before[countCollapsed ? 1 : 0];
    // The last entry is left out of the search: with 0, 1, 4, 5, row 3 first exceeds at 4 in place
    // 2, so item 1; row 4 finds the end, place 3, so item 2.
    return int32_t(std::upper_bound(before.begin(), before.end() - 1, row) - before.begin()) - 1;
}

void TShownRowsCache::Appended(const TTreeListItems* list, const TTreeListItem* added)
{
    auto found = FLevels.find(list);
    const int32_t count = list->Count();
    const bool addedFlat = !added->HasSubItems();
    // A level that was empty is flat with its first item when that has no
    // children, so that filling an emptied list keeps it known.
    const bool startsFlat = found == FLevels.end() && count == 1 && addedFlat;
    const bool stillFlat =
        found != FLevels.end() && found->second.Flat && found->second.Count + 1 == count && addedFlat;
    // Any other append may change this level's table or the counts of levels above, so every level
    // goes.
    if (!stillFlat && !startsFlat) {
        Forget();
        return;
    }
    if (startsFlat)
        found = FLevels.emplace(list, TLevel()).first;
    found->second.Count = count;
    // The rows of the levels above grew; a level without a parent item has
    // none above it.
    if (list->F_Parent) {
        // Levels above count this list's rows, so all of them are dropped; this one, still
        // correct, is put back.
        TLevel kept = std::move(found->second);
        Forget();
        FLevels.emplace(list, std::move(kept));
    }
}

void TShownRowsCache::Reordered(const TTreeListItems* list)
{
    auto found = FLevels.find(list);
    // The same items in a new order show the same rows in all, and a flat level's rows are its
    // indexes whatever the order.
    if (found != FLevels.end() && !found->second.Flat)
        FLevels.erase(found);
}
