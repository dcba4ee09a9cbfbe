/*
 * Checks a tree-list view's construction defaults and how its update flag, redraw block,
 * visible-row count, usable height, top-item tracking and column lookup behave. Each test drives
 * the fixture's view and reads its fields directly. The fixture's layouts record tells whether and
 * how often positions were recomputed. Several tests first narrow the only column to 50 so that
 * the horizontal bar stays off and a bracket ends in a single layout.
 */
#include "TestView.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/WinApi.h"

namespace {

// Every default a fresh view has, from options, styles and fonts through colors, line modes,
// header and scrollbars to an empty item and selection state.
TEST_F(ViewTest, ConstructionDefaults)
{
    EXPECT_EQ(view->Options(), (TTreeListViewOptions{tlvoToolTips, tlvoRightMouseSelects, tlvoStriped}));
    for (TControlStyleItem style : {csClickEvents, csFramed, csOpaque, csDoubleClicks})
        EXPECT_TRUE(view->ControlStyle().Contains(style)) << style;

    EXPECT_EQ(view->HotTrackFont()->Color(), clBlue);
    EXPECT_EQ(view->HotTrackFont()->Style(), TFontStyles{fsUnderline});
    EXPECT_EQ(view->SelectedHotTrackFont()->Color(), clHighlightText);
    EXPECT_EQ(view->SelectedHotTrackFont()->Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(view->SelectedFont()->Color(), clHighlightText);
    EXPECT_EQ(view->SelectedFont()->Style(), TFontStyles{});
    EXPECT_EQ(view->Font()->Color(), clWindowText);
    EXPECT_EQ(view->Font()->Style(), TFontStyles{});
    // The hot-track font takes its name and height from a default-constructed font, so this holds
    // on any platform.
    TFont platformDefault;
    EXPECT_EQ(view->HotTrackFont()->Name(), platformDefault.Name());
    EXPECT_EQ(view->HotTrackFont()->Height(), platformDefault.Height());

    EXPECT_EQ(view->SelectBackColor(), clHighlight);
    EXPECT_EQ(view->BackGroundColor(), clWindow);
    EXPECT_EQ(view->ButtonColor(), clWindow);
    EXPECT_EQ(view->StripedOddColor(), clWindow);
    EXPECT_EQ(view->StripedEvenColor(), 14745599);
    EXPECT_EQ(view->ColorSearchMark(), clAqua);
    EXPECT_EQ(view->ColorSearchMarkField(), 16744320);
    EXPECT_EQ(view->f_searchMarkItem, nullptr);
    EXPECT_FALSE(view->f_searchMarkVisible);

    EXPECT_EQ(view->RootLineMode(), lmDot);
    EXPECT_EQ(view->HorizontalLineMode(), lmNone);
    EXPECT_EQ(view->VerticalLineMode(), lmDot);
    EXPECT_EQ(view->RootLineColor(), clWindowFrame);
    EXPECT_EQ(view->HorizontalLineColor(), clWindowFrame);
    EXPECT_EQ(view->VerticalLineColor(), clWindowFrame);
    EXPECT_EQ(view->ExpandMode(), emExpandByClick);

    EXPECT_EQ(view->Width(), 200);
    EXPECT_EQ(view->Height(), 200);
    EXPECT_EQ(view->BevelInner(), bvLowered);
    EXPECT_EQ(view->BevelOuter(), bvLowered);
    EXPECT_EQ(view->BevelKind(), bkTile);
    EXPECT_TRUE(view->TabStop());
    EXPECT_EQ(view->Caption(), QString());

    // The header is owned and parented by the view and placed by it rather than aligned.
    THeaderControl* header = view->F_Header;
    EXPECT_EQ(header->Owner(), view.get());
    EXPECT_EQ(header->Parent(), view.get());
    EXPECT_EQ(header->Align(), alNone);
    EXPECT_TRUE(header->Visible());
    EXPECT_TRUE(view->HeaderVisible());
    ASSERT_EQ(view->Columns()->Count(), 1);
    EXPECT_EQ(view->Columns()->Items(0)->Width(), 1000);
    EXPECT_EQ(view->Columns()->Items(0)->Text(), QString());
    EXPECT_EQ(header->Left(), 0);
    EXPECT_EQ(header->Width(), 9999);

    EXPECT_EQ(view->Scrollbars(), ssBoth);
    // Both bars start disabled yet visible, out of the tab order, at position 0.
    for (TScrollBar* bar : {view->F_VScroll, view->F_HScroll}) {
        EXPECT_EQ(bar->Owner(), view.get());
        EXPECT_EQ(bar->Parent(), view.get());
        EXPECT_FALSE(bar->Enabled());
        EXPECT_TRUE(bar->Visible());
        EXPECT_FALSE(bar->TabStop());
        EXPECT_EQ(bar->Position(), 0);
    }
    EXPECT_EQ(view->F_VScroll->Kind(), sbVertical);
    EXPECT_EQ(view->F_HScroll->Kind(), sbHorizontal);
    EXPECT_EQ(view->F_HScroll->Left(), 0);
    EXPECT_EQ(view->F_HScroll->SmallChange(), 5);

    EXPECT_EQ(header->Height(), 17);
    EXPECT_EQ(view->RowHeight(), 14) << "header 17 - 2 x edge 2, rounded up to even";
    EXPECT_EQ(view->Items()->Count(), 0);
    EXPECT_EQ(view->selCount(), 0);
    EXPECT_EQ(view->focused(), nullptr);
    EXPECT_EQ(view->SortColumn(), 0);
    EXPECT_EQ(view->Images(), nullptr);
    EXPECT_EQ(view->SearchBar(), nullptr);
    // A new view starts with a full invalidate pending and no redraw block held.
    EXPECT_TRUE(view->f_invalidateAll);
    EXPECT_TRUE(view->InternOptions_tlio.Empty());
    EXPECT_EQ(view->f_RedrawBlock, 0);
}

// Nested BeginUpdate calls set one flag rather than a count: a single EndUpdate clears it and lays
// out once.
TEST_F(ViewTest, TheUpdateBracketIsAFlag)
{
    // A column that fits leaves the horizontal bar off: no second layout.
    view->Columns()->Items(0)->SetWidth(50);
    view->BeginUpdate();
    view->BeginUpdate();
    add("a");
    // Asking for a layout while the flag is set records none; EndUpdate does the deferred one,
    // which moves the vertical bar below the header.
    view->UpdateControlPositions();
    EXPECT_TRUE(view->layouts.empty()) << "no layout while updating";
    EXPECT_EQ(view->F_VScroll->Top(), 0);
    view->EndUpdate();
    EXPECT_FALSE(view->InternOptions_tlio.Contains(tlioUpdating));
    EXPECT_EQ(view->layouts.size(), 1u);
    EXPECT_EQ(view->F_VScroll->Top(), view->F_Header->Height()) << "laid out";
}

// With tlvoSorted on, each EndUpdate fires OnItemsSortedEvent, whether or not it was bracketed or
// items changed; switching the option on sorts once too.
TEST_F(ViewTest, EndUpdateSortsASortedViewEveryTime)
{
    int sorts = 0;
    view->OnItemsSortedEvent = [&](TObject* sender) {
        EXPECT_EQ(sender, view.get());
        ++sorts;
    };
    view->EndUpdate();
    EXPECT_EQ(sorts, 0);
    view->SetOptions(view->Options() + tlvoSorted);
    EXPECT_EQ(sorts, 1);
    view->EndUpdate();
    EXPECT_EQ(sorts, 2) << "without a BeginUpdate and without a change";
    view->BeginUpdate();
    add("x");
    view->EndUpdate();
    EXPECT_EQ(sorts, 3);
}

// Unlike the update flag, the redraw block counts: only the outermost end lays out. The item
// list's edit bracket takes the same block, so ending an edit lays out as well.
TEST_F(ViewTest, TheRedrawBlockNestsAndLaysOutOnceAtTheEnd)
{
    view->Columns()->Items(0)->SetWidth(50);
    view->beginRedrawBlock();
    view->beginRedrawBlock();
    view->endRedrawBlock();
    EXPECT_TRUE(view->layouts.empty());
    view->endRedrawBlock();
    EXPECT_EQ(view->layouts.size(), 1u);
    EXPECT_EQ(view->f_RedrawBlock, 0);

    items()->BeginEdit();
    EXPECT_EQ(view->f_RedrawBlock, 1) << "the item lists' edit bracket takes the block";
    items()->EndEdit();
    EXPECT_EQ(view->layouts.size(), 2u);
}

TEST_F(ViewTest, VisibleRowsAreWholeRowsBelowTheHeader)
{
    view->Columns()->Items(0)->SetWidth(50);
    view->SetRowHeight(18);
    struct Case {
        int32_t clientHeight;
        int32_t rows;
    };
    const int32_t header = view->F_Header->Height();
    // With header height h plus 2 of edge, the row count is the usable height divided by 18,
    // truncated toward zero: 180 gives 10, 179 gives 9, 17 gives 0, -1 gives 0 and -18 gives -1.
    const std::vector<Case> cases = {
        {header + 2 + 18 * 10, 10}, {header + 2 + 18 * 10 - 1, 9}, {header + 2 + 17, 0},
        {header + 1, 0},            {header + 2 - 18, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clientHeight);
        view->SetClientHeight(k.clientHeight);
        view->UpdateControlPositions();
        // The client height clamps at zero while usableHeight may go negative.
        ASSERT_EQ(view->ClientHeight(), std::max(0, k.clientHeight));
        EXPECT_EQ(view->usableHeight(), k.clientHeight - header - 2);
        EXPECT_EQ(view->VisibleRowCount(), k.rows);
    }
    // A zero row height gives 0 rows rather than dividing by zero.
    view->SetRowHeight(0);
    EXPECT_EQ(view->VisibleRowCount(), 0);
}

// The usable height loses the header only while it is visible, and the horizontal bar's height
// while that bar is shown; enabling the bar shows it here.
TEST_F(ViewTest, UsableHeightLeavesOutTheShownBars)
{
    view->SetClientHeight(300);
    view->F_HScroll->SetEnabled(true);
    view->UpdateControlPositions();
    ASSERT_TRUE(view->F_HScroll->Visible());
    EXPECT_EQ(view->usableHeight(), 300 - view->F_Header->Height() - 2 - view->F_HScroll->Height());
    view->SetHeaderVisible(false);
    EXPECT_EQ(view->usableHeight(), 300 - 2 - view->F_HScroll->Height());
}

TEST_F(ViewTest, TheTopItemFollowsTheScrollPosition)
{
    // Rows: a, a1 (one hidden child), b, c; counting every item: a, a1, a11,
    // b, c.
    TTreeListItem* a = add("a");
    TTreeListItem* a1 = add(a, "a1");
    add(a1, "a11");
    a1->Collapse();
    TTreeListItem* b = add("b");
    TTreeListItem* c = add("c");
    // A max of 10 lets the bar reach positions 2 and 3.
    view->F_VScroll->SetMax(10);

    EXPECT_EQ(view->TopItem(), a);
    EXPECT_EQ(view->TopItemVisualIndex(), 0);
    // Positions count visible rows: 2 lands on b, skipping the hidden a11.
    view->F_VScroll->SetPosition(2);
    EXPECT_EQ(view->TopItemVisualIndex(), 2);
    EXPECT_EQ(view->TopItem(), b) << "the scroll change dropped the cache";
    EXPECT_TRUE(view->TopItemIsEvenItem()) << "row 2";

    // A wrong cached parity is planted so that the check proves the option change recomputes it
    // instead of keeping the cache.
    view->F_TopItemEven = true;
    view->SetOptions(view->Options() + tlvoStripInvisibleItems);
    EXPECT_FALSE(view->F_TopItemEven) << "computed again at once: b is item 3 of all";
    EXPECT_FALSE(view->TopItemIsEvenItem());
    EXPECT_EQ(view->F_TopItem, b);
    view->F_VScroll->SetPosition(3);
    EXPECT_EQ(view->TopItem(), c);
    EXPECT_TRUE(view->TopItemIsEvenItem()) << "c is item 4 of all";
    // Counting visible rows again, c is row 3, which is odd.
    view->SetOptions(view->Options() - tlvoStripInvisibleItems);
    EXPECT_FALSE(view->TopItemIsEvenItem()) << "row 3";

    view->SetTopItem(a);
    EXPECT_EQ(view->TopItem(), c) << "writing the top item has no effect";
}

// ColumnFromOriginalIndex returns null past the last column but throws EListError for a negative
// index.
TEST_F(ViewTest, ColumnsByOriginalIndex)
{
    view->Columns()->Add();
    EXPECT_EQ(view->ColumnFromOriginalIndex(0), view->Columns()->Items(0));
    EXPECT_EQ(view->ColumnFromOriginalIndex(1), view->Columns()->Items(1));
    EXPECT_EQ(view->ColumnFromOriginalIndex(2), nullptr);
    EXPECT_THROW(view->ColumnFromOriginalIndex(-1), EListError);
}

} // namespace
