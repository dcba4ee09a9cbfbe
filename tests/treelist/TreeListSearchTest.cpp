/*
 * These tests cover the view's search(text, column mask, backward, incremental) and the list's
 * lower-level find. Each search returns a TFindState, which is empty, fsFound, or fsFound with
 * fsLoopAround when the walk passed an end. A hit moves the focus and the mark (item, column,
 * 1-based start, length). The tests check how the walk starts next to the focus, wraps around,
 * stays in the current cell while typing, keeps to the columns of the mask, and how the
 * f_searchActivated guard and the redraw block are released.
 */
#include "TreeListInputTest.h"

#include "platform/rtl/Exception.h"

namespace {

// Multiple selection is switched on so a test can hold several selected rows while searching.
class Search : public ViewOnForm {
protected:
    void SetUp() override
    {
        ViewOnForm::SetUp();
        view->SetOptions(view->Options() + tlvoMultiSelect);
    }

    // Rows whose cells hold the given texts.
    void rows(std::initializer_list<QStringList> cells)
    {
        // All rows are added inside one update bracket, and settle() then runs the work that
        // EndUpdate left pending.
        view->BeginUpdate();
        for (const QStringList& texts : cells)
            view->Items()->Add(texts);
        view->EndUpdate();
        settle();
    }

    // Columns of width 60 are added until there are n. Existing columns are never removed.
    void columns(int n)
    {
        while (view->Columns()->Count() < n)
            view->Columns()->Add()->SetWidth(60);
    }

    // "caption column start" of the mark, "-" when it is hidden.
    QString mark() const
    {
        if (!view->f_searchMarkVisible)
            return QStringLiteral("-");
        // The start counts from 1, as "beta 0 1" for "bet" shows.
        return QStringLiteral("%1 %2 %3")
            .arg(view->f_searchMarkItem->Text())
            .arg(view->f_searchMarkCol)
            .arg(view->f_searchMarkStart);
    }

    static TFindState found() { return TFindState{fsFound}; }
    static TFindState wrapped() { return TFindState{fsFound, fsLoopAround}; }
};

TEST_F(Search, FindNextWrapsForwardAndReportsTheWrap)
{
    rows({{"alpha"}, {"beta"}, {"gamma"}});
    // Mask 1 searches column 0 only. With incremental search and nothing focused, the first hit is
    // beta.
    EXPECT_EQ(view->search("bet", 1, false, true), found());
    EXPECT_EQ(mark(), "beta 0 1");
    EXPECT_EQ(focusedText(), "beta");
    // Only beta holds the text: the walk passes the end and comes back.
    EXPECT_EQ(view->search("bet", 1, false, false), wrapped());
    EXPECT_EQ(mark(), "beta 0 1");
    // From the last item the move to the first happens before the walk.
    view->SetSelected(item("gamma"));
    // "lph" begins at the second character of "alpha", so the mark's start is 2.
    EXPECT_EQ(view->search("lph", 1, false, false), found());
    EXPECT_EQ(mark(), "alpha 0 2");
    // A non-incremental search begins after alpha. It passes gamma and the end, then comes back to
    // alpha, hence the wrap flag.
    EXPECT_EQ(view->search("alp", 1, false, false), wrapped());
    EXPECT_EQ(mark(), "alpha 0 1");
}

TEST_F(Search, FindPreviousWrapsBackwardAndReportsTheWrap)
{
    rows({{"alpha"}, {"beta"}, {"gamma"}});
    view->SetSelected(item("alpha"));
    // From the first item the move to the last happens before the walk.
    EXPECT_EQ(view->search("amm", 1, true, false), found());
    EXPECT_EQ(mark(), "gamma 0 2");
    // Going backward from gamma, beta is reached without passing an end.
    EXPECT_EQ(view->search("et", 1, true, false), found());
    EXPECT_EQ(mark(), "beta 0 2");
    // From beta the backward walk passes alpha, wraps to gamma and comes back to beta.
    EXPECT_EQ(view->search("et", 1, true, false), wrapped());
    EXPECT_EQ(mark(), "beta 0 2");
    // The only "ga" row is reached from beta after alpha, through the wrap.
    EXPECT_EQ(view->search("ga", 1, true, false), wrapped()) << "gamma lies behind alpha going backward";
}

TEST_F(Search, BackwardFromTheFirstItemReachesTheLastItemsChildrenOnlyAfterTheWrap)
{
    TTreeListItem* a = add("a x");
    add("b");
    TTreeListItem* z = add("z");
    add("zx1", z);
    add("zx2", z);
    settle();
    view->SetSelected(a);
    // From a, the walk restarts at the last top-level item z, not at its last descendant. So z, b
    // and then a are searched and zx1 and zx2 are skipped; "x" is the third character of "a x".
    EXPECT_EQ(view->search("x", 1, true, false), TFindState{fsFound}) << "a itself, last of the walk";
    EXPECT_EQ(mark(), "a x 0 3");
    view->SetSelected(item("b"));
    // b's previous item is a; past it the walk wraps to the last item's
    // last descendant.
    EXPECT_EQ(view->search("zx", 1, true, false), wrapped());
    EXPECT_EQ(mark(), "zx2 0 1");
    // Going backward from zx2, zx1 is the next item, and no end is passed.
    EXPECT_EQ(view->search("zx", 1, true, false), found());
    EXPECT_EQ(mark(), "zx1 0 1");
}

TEST_F(Search, IncrementalSearchStaysInTheCellWhileTheTextStillMatchesThere)
{
    columns(2);
    rows({{"abcab", "ab"}, {"xabc", "-"}, {"q", "cab"}});
    // Mask 0xFFFFFFFF searches every column. Trace for "abca": the mark is in xabc. The walk goes
    // on through xabc and q without a hit, passes the end, and finds "abca" at start 1 of abcab's
    // first cell, so the state is wrapped.
    struct Step {
        const char* text;
        const char* mark;
        TFindState state;
    } steps[] = {
        {"c", "abcab 0 3", found()},
        {"ca", "abcab 0 3", found()},
        {"cab", "abcab 0 3", found()},
        // The first "ab" of cell 0 lies before the mark: the next column.
        {"ab", "abcab 1 1", found()},
        // Cell 0 is left of the mark's column: the following items.
        {"abc", "xabc 0 2", found()},
        {"abca", "abcab 0 1", wrapped()},
        {"abcab", "abcab 0 1", found()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(view->search(QString::fromUtf8(s.text), 0xFFFFFFFF, false, true), s.state);
        EXPECT_EQ(mark(), s.mark);
        EXPECT_EQ(focusedText(), view->f_searchMarkItem->Text());
        // The mark covers exactly the typed text: its length is the text's length.
        EXPECT_EQ(view->f_searchMarkLen, int32_t(strlen(s.text)));
    }
}

// The first search puts the mark at abcab 0 1. The non-incremental "ab" then moves it to the first
// later cell holding "ab", which is start 2 of "xabc".
TEST_F(Search, TheStartRestrictionHoldsInTheWrappedPass)
{
    columns(2);
    rows({{"abcab", "ab"}, {"xabc", "-"}, {"q", "cab"}});
    view->search("abc", 0xFFFFFFFF, false, true);
    view->search("ab", 0xFFFFFFFF, false, false);
    ASSERT_EQ(mark(), "xabc 0 2");
    // The x before the mark's start is never taken, also after the wrap.
    EXPECT_EQ(view->search("x", 0xFFFFFFFF, false, true), TFindState{});
    EXPECT_EQ(mark(), "-");
    EXPECT_EQ(focusedText(), "xabc");
    // An occurrence exactly at the stored start matches again.
    EXPECT_EQ(view->search("ab", 0xFFFFFFFF, false, true), found());
    EXPECT_EQ(mark(), "xabc 0 2");
}

TEST_F(Search, AHitWithSeveralItemsSelectedMovesOnlyTheMarkAndTheScrollPosition)
{
    // The item area holds five rows below the header, plus 2 pixels.
    view->SetClientHeight(view->F_Header->Height() + 2 + 5 * rowHeight);
    addRows(40);
    item("r1")->SetSelected(true);
    item("r2")->SetSelected(true);
    item("r3")->SetSelected(true);
    view->Setfocused(item("r2"));
    selects();
    // With r1 to r3 selected, the hit on r33 leaves the selection and the focus alone. It moves
    // only the mark and the scroll position.
    EXPECT_EQ(view->search("r33", 1, false, false), found());
    EXPECT_EQ(selected(), "r1 r2 r3");
    EXPECT_EQ(focusedText(), "r2");
    EXPECT_EQ(mark(), "r33 0 1");
    // With five rows shown and r33 as the bottom one, the top row is r29 (33 - 4).
    EXPECT_EQ(position(), 29) << "r33 is the last row shown";
    EXPECT_EQ(painted(), "");
    EXPECT_EQ(view->TopItem(), item("r29"));
    EXPECT_EQ(selects(), "");
}

TEST_F(Search, AHitSelectsTheItemAloneAndExpandsItsAncestors)
{
    TTreeListItem* a = add("a");
    TTreeListItem* a1 = add("a1", a);
    add("needle", a1);
    add("b");
    a1->Collapse();
    a->Collapse();
    settle();
    view->SetSelected(item("b"));
    selects();
    // "NEED" finds "needle", so the case of the text is ignored.
    EXPECT_EQ(view->search("NEED", 1, false, false), found()) << "b is last: the walk starts at a";
    EXPECT_TRUE(a->Expanded());
    EXPECT_TRUE(a1->Expanded());
    EXPECT_EQ(selected(), "needle");
    EXPECT_EQ(focusedText(), "needle");
    // b's deselection is reported, then needle's selection, then the focus moving to needle.
    EXPECT_EQ(selects(), "b needle needle");
    EXPECT_EQ(mark(), "needle 0 1") << "the focus change hid the old mark, the hit shows the new one";
}

TEST_F(Search, NothingFoundHidesTheMarkAndChangesNothingElse)
{
    view->SetClientHeight(view->F_Header->Height() + 2 + 5 * rowHeight);
    addRows(20);
    view->search("r12", 1, false, false);
    ASSERT_EQ(mark(), "r12 0 1");
    const int32_t scrolled = position();
    selects();
    // An empty text finds nothing, just like a text that is absent. Either way the mark hides,
    // while the selection, focus and scroll position stay as they were.
    for (const char* text : {"zzz", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(view->search(QString::fromUtf8(text), 1, false, false), TFindState{});
        EXPECT_EQ(mark(), "-");
        EXPECT_EQ(selected(), "r12");
        EXPECT_EQ(focusedText(), "r12");
        EXPECT_EQ(position(), scrolled);
        EXPECT_EQ(selects(), "");
    }
}

TEST_F(Search, AnEmptyViewFindsNothing)
{
    EXPECT_EQ(view->search("a", 0xFFFFFFFF, false, false), TFindState{});
    EXPECT_EQ(view->search("a", 0xFFFFFFFF, true, true), TFindState{});
    // A search that returns must leave the guard flag cleared, even when the view is empty.
    EXPECT_FALSE(view->f_searchActivated);
    bool loopAround = true;
    // find receives the text, the column mask, the direction and an optional flag pointer for the
    // wrap.
    EXPECT_EQ(view->Items()->find("a", 1, false, &loopAround, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(loopAround) << "not written for an empty list";
}

TEST_F(Search, FindWithAnEmptyTextClearsTheWrapFlagAndFindsNothing)
{
    rows({{"a"}});
    bool loopAround = true;
    EXPECT_EQ(view->Items()->find("", 1, false, &loopAround, nullptr, 0, 0), nullptr);
    EXPECT_FALSE(loopAround);
    // find returns the matching cell's record item rather than the row, and ignores case. A null
    // flag pointer is accepted.
    EXPECT_EQ(view->Items()->find("A", 1, false, nullptr, nullptr, 0, 0), item("a")->RecordItems()->Get(0));
}

TEST_F(Search, OnlyTheColumnsOfTheMaskAreSearched)
{
    columns(3);
    rows({{"x", "needle", "-"}, {"-", "-", "needle"}});
    // Mask 1 covers only column 0, where neither row holds "needle". Mask 4 is column 2, which
    // holds it in the second row.
    EXPECT_EQ(view->search("needle", 1, false, true), TFindState{});
    EXPECT_EQ(view->search("needle", 4, false, true), found());
    EXPECT_EQ(mark(), "- 2 1");
    // Column 1 is added to the mask. From the last row, the move to the first row happens before
    // the walk, so x's column 1 is found without the wrap flag.
    EXPECT_EQ(view->search("needle", 2 | 4, false, false), found());
    EXPECT_EQ(mark(), "x 1 1");
    // Columns 32 and above can never be searched.
    columns(34);
    // Column 33 has no bit in the 32-bit mask, so even a full mask cannot reach it.
    item("x")->SetRecordItemsText(33, QStringLiteral("deep"));
    EXPECT_EQ(view->search("deep", 0xFFFFFFFF, false, false), TFindState{});
}

TEST_F(Search, ASearchStartedDuringASearchReturnsAtOnce)
{
    rows({{"alpha"}, {"beta"}});
    std::vector<TFindState> inner;
    // The handler runs while the outer search is selecting beta. Every nested search must return
    // an empty state at once.
    view->OnSelect = [&](TObject*, TTreeListItem*) { inner.push_back(view->search("alpha", 1, false, true)); };
    EXPECT_EQ(view->search("beta", 1, false, true), found());
    EXPECT_EQ(mark(), "beta 0 1");
    ASSERT_FALSE(inner.empty());
    for (TFindState s : inner)
        EXPECT_EQ(s, TFindState{});
    EXPECT_FALSE(view->f_searchActivated);
}

TEST_F(Search, TheGuardIsReleasedWhenAHandlerRaises)
{
    rows({{"alpha"}, {"beta"}});
    // The handler throws while the search selects beta. The exception must reach the caller with
    // the guard cleared and the redraw block back to 0.
    view->OnSelect = [](TObject*, TTreeListItem*) { throw Exception(QStringLiteral("handler")); };
    EXPECT_THROW(view->search("beta", 1, false, true), Exception);
    EXPECT_FALSE(view->f_searchActivated);
    EXPECT_EQ(view->f_RedrawBlock, 0);
}

} // namespace
