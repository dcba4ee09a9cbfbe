#pragma once
// The find bar's search edit and highlight-all button, as a test reaches them.

#include "platform/wcl/TEdit.h"
#include "platform/wcl/TSpeedButton.h"
#include "treelist/findControl.h"

struct TSearchBarControls {
    TEdit* Edit = nullptr;
    TSpeedButton* Highlight = nullptr;
};

inline TSearchBarControls SearchBarControls(TSearchBar* Bar)
{
    TSearchBarControls found;
    for (int32_t i = 0; i < Bar->ControlCount(); ++i) {
        if (auto* e = dynamic_cast<TEdit*>(Bar->Controls(i)))
            found.Edit = e;
        if (auto* b = dynamic_cast<TSpeedButton*>(Bar->Controls(i)); b && b->Caption() == Bar->HighlightText())
            found.Highlight = b;
    }
    return found;
}
