// In-list search, the search mark and the find bar's handlers.

#include "treelist/TreeListView.h"

TFindState TTreeListView::search(const QString& searchFor, uint32_t searchFields, bool backward, bool extendSelection)
{
    return {};
}

TTreeListRecordItem* TTreeListItems::find(const QString& searchFor, uint32_t searchFields, bool backward,
                                          bool* loopAround, TTreeListItem* startItem, int32_t startColumn,
                                          int32_t startTextPosition)
{
    return nullptr;
}

void TTreeListView::searchBarSearch(TObject* Sender, bool incremental, bool backwards) {}

void TTreeListView::searchBarHighlightChanged(TObject* Sender) {}

void TTreeListView::searchBarShow(TObject* Sender) {}

void TTreeListView::searchBarClose(TObject* Sender) {}

void TTreeListView::searchBarKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {}
