#pragma once
// An item as the view holds it across an event handler. The handler may
// free the item, and a new item may then get the same memory, so the
// address alone says nothing: the reference also keeps the item's serial
// number and the view's count of items gone from the tree when it was made.
// TTreeListView::stillInTree turns it back into the item, or nil.

#include <cstdint>

class TTreeListItem;

struct TItemRef {
    TTreeListItem* item = nullptr;
    uint64_t serial = 0;
    uint64_t itemsGone = 0;
};
