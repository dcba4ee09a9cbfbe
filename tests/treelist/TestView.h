#pragma once
// A tree-list view that lets the tests see its internal state and counts
// the layouts it runs, and a fixture that builds small trees in it.

#include "platform/wcl/TickCount.h"
#include "treelist/TreeListView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class TestView : public TTreeListView {
public:
    using TTreeListView::TTreeListView;

    using TTreeListView::beginRedrawBlock;
    using TTreeListView::doCustomBgDraw;
    using TTreeListView::doCustomItemDraw;
    using TTreeListView::doCustomRecordItemDraw;
    using TTreeListView::endRedrawBlock;
    using TTreeListView::F_BaseSelect;
    using TTreeListView::F_ClickedItem;
    using TTreeListView::F_Header;
    using TTreeListView::F_HScroll;
    using TTreeListView::F_MouseSelecting;
    using TTreeListView::F_SheduledRepaint;
    using TTreeListView::F_TopItem;
    using TTreeListView::F_TopItemEven;
    using TTreeListView::F_TreeSectionPos;
    using TTreeListView::F_VScroll;
    using TTreeListView::f_invalidateAll;
    using TTreeListView::f_RedrawBlock;
    using TTreeListView::f_searchMarkItem;
    using TTreeListView::f_searchMarkVisible;
    using TTreeListView::f_shownRowCount;
    using TTreeListView::InternOptions_tlio;
    using TTreeListView::TreeColumnIndentation;
    using TTreeListView::usableHeight;

    // Marks a repaint as pending now; an immediate full repaint clears the
    // mark (the clock stands still, so requests only wait for it).
    void markPending() { F_SheduledRepaint = GetTickCount(); }
    bool repaintedSinceMark() const { return F_SheduledRepaint == 0; }

    // Layouts that were carried out, with the selection count each one saw.
    std::vector<int32_t> layouts;
    // Called for every layout carried out.
    std::function<void()> onLayout;
    // Called for every DoSelect, nil included.
    std::function<void(TTreeListItem*)> onDoSelect;

    void UpdateControlPositions() override
    {
        if (InternOptions_tlio.Empty() && f_RedrawBlock == 0) {
            layouts.push_back(selCount());
            if (onLayout)
                onLayout();
        }
        TTreeListView::UpdateControlPositions();
    }

protected:
    void DoSelect(TTreeListItem* item) override
    {
        if (onDoSelect)
            onDoSelect(item);
        TTreeListView::DoSelect(item);
    }
};

class ViewTest : public ::testing::Test {
protected:
    ViewTest() : view(std::make_unique<TestView>(nullptr)) {}

    TTreeListItems* items() { return view->Items(); }
    TTreeListItem* add(const char* caption) { return items()->Add(QString::fromUtf8(caption)); }
    TTreeListItem* add(TTreeListItem* parent, const char* caption)
    {
        return items()->Add(parent, QString::fromUtf8(caption));
    }

    TTestClock clock;
    std::unique_ptr<TestView> view;
};
