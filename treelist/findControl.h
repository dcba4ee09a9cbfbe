#pragma once
// The find bar a tree-list view can show along its bottom edge, and the
// outcome of a search in the view.

#include "platform/rtl/TSet.h"
#include "platform/wcl/TPanel.h"

// fsFound: a cell matched; fsLoopAround: the match was found only after the
// walk wrapped past an end of the tree.
enum TFindStateItem { fsFound, fsLoopAround };
using TFindState = TSet<TFindStateItem>;

class TSearchBar : public TPanel {
public:
    using TPanel::TPanel;

    QString ClassName() const override { return QStringLiteral("TSearchBar"); }

    // The search edit's text; empty while the bar has no edit.
    QString SearchText() const { return QString(); }
    // The state the bar shows.
    TFindState FindState() const { return FFindState; }
    void SetFindState(TFindState value) { FFindState = value; }

private:
    TFindState FFindState;
};
