#pragma once
// A sort key the user of a view hands it for an item: sixteen bytes whose
// order, compared as one unsigned number (High first), agrees with the
// order the view's comparison gives wherever two keys differ. Items with
// equal keys are left to the comparison.

#include <cstdint>

struct TTreeListSortKey {
    uint64_t High = 0;
    uint64_t Low = 0;
};
