// Creating the view's find bar.

#include "treelist/TreeListView.h"

#include "platform/rtl/TStrings.h"

namespace {

// A search location carries its column mask as the object value.
TObject* ColumnMask(uint32_t mask)
{
    // The mask goes through int32_t into the pointer-sized value; searchBarSearch reads back its
    // low 32 bits as the mask.
    return reinterpret_cast<TObject*>(intptr_t(int32_t(mask)));
}

} // namespace

void TTreeListView::CreateSearchBar()
{
    // The bar and its handlers are made only once; later calls only renew the shown parts and the
    // locations.
    if (!F_SearchBar) {
        F_SearchBar = new TSearchBar(this);
        F_SearchBar->SetParent(this);
        F_SearchBar->OnSearch = [this](TObject* Sender, bool incremental, bool backwards) {
            searchBarSearch(Sender, incremental, backwards);
        };
        F_SearchBar->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
            searchBarKeyDown(Sender, Key, Shift);
        };
        F_SearchBar->OnHighlightChanged = [this](TObject* Sender) { searchBarHighlightChanged(Sender); };
        F_SearchBar->OnClose = [this](TObject* Sender) { searchBarClose(Sender); };
        F_SearchBar->OnShow = [this](TObject* Sender) { searchBarShow(Sender); };
    }
    F_NewSearchBarFindState = F_SearchBar->FindState();
    F_SearchBar->SetSubComponents(TSearchBarSubControls{fscCloseButton, fscCaption, fscSelectLocation,
                                                        fscSearchForward, fscSearchBackwards, fscHighlight,
                                                        fscStatus});
    TStrings* locations = F_SearchBar->SearchLocations();
    locations->Clear();
    // Location 0 searches all columns, and location i + 1 has the bit of column i modulo 32, so
    // columns 0 and 32 share a bit.
    locations->AddObject(QStringLiteral("all"), ColumnMask(0xFFFFFFFFu));
    for (int32_t i = 0; i < Columns()->Count(); ++i)
        locations->AddObject(ColumnFromOriginalIndex(i)->Text(), ColumnMask(uint32_t(1) << (i % 32)));
    // Selecting location 0 makes the first search cover all columns.
    F_SearchBar->SetSearchLocation(0);
    UpdateControlPositions();
}
