#pragma once
// The order of a folder listing's rows: the ".." row, then folders, then
// files, each kind by name, the names compared code unit by code unit after
// lower-casing the ASCII letters, a name before a longer one it begins.
// Entries whose kinds and names compare equal keep the order they came in.

#include "treelist/TTreeListSortKey.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// <0 when Kind1/Name1 comes before Kind2/Name2, else >0: never 0, equal
// names give +1. Kind: 2 the ".." row, 1 a folder, 0 a file; the higher
// kind first.
int32_t KindAndNameOrder(int32_t Kind1, const QString& Name1, int32_t Kind2, const QString& Name2);

// A key that follows KindAndNameOrder: of two keys that differ, the lower
// one's kind and name come first; equal keys tell nothing. It holds a rank
// of the kind and the first lower-cased code units of the name, as many as
// fit, each unit in one to three bytes that keep the units' order.
TTreeListSortKey KindAndNameKey(int32_t Kind, const QString& Name);

// One entry of a listing to order; Index tells the caller which.
struct TListingOrderEntry {
    const QString* Name;
    int32_t Kind;
    size_t Index;
};

// Puts Entries in the order of KindAndNameOrder, stably. Between runs every
// few thousand entries handled and says whether to go on; false when it
// stopped the sort, Entries then in no useful order.
bool SortForListing(std::vector<TListingOrderEntry>& Entries, const std::function<bool()>& Between);
