// The view's handlers of its find bar, driven through the bar's edit and the
// view's keys.

#include "SearchBarControls.h"
#include "TreeListInputTest.h"

#include "platform/rtl/TStrings.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TSpeedButton.h"

namespace {

class SearchBar : public ViewOnForm {
protected:
    void SetUp() override
    {
        ViewOnForm::SetUp();
        // Wide enough for all of the bar's sub-controls.
        Form->SetClientWidth(800);
        view->SetWidth(780);
        view->Columns()->Items(0)->SetText(QStringLiteral("Name"));
        view->Columns()->Add()->SetText(QStringLiteral("Type"));
        view->BeginUpdate();
        for (const char* name : {"alpha", "beta", "gamma", "delta"})
            view->Items()->Add(QStringList{QString::fromUtf8(name), QStringLiteral("kind %1").arg(name)});
        view->EndUpdate();
        view->CreateSearchBar();
        bar = view->SearchBar();
        const TSearchBarControls controls = SearchBarControls(bar);
        edit = controls.Edit;
        highlight = controls.Highlight;
        // Asserting in SetUp makes a missing edit or highlight button a fatal failure, so the test
        // body never runs with a null pointer.
        ASSERT_TRUE(edit && highlight);
        // Pending work from building the bar is run first. selects() is called once here so the
        // tests see only the select reports their own steps cause.
        settle();
        selects();
    }

    // Types into the bar's edit as the user does.
    void type(const QString& text) { TypeText(edit, text); }

    TSearchBar* bar = nullptr;
    TEdit* edit = nullptr;
    TSpeedButton* highlight = nullptr;
};

TEST_F(SearchBar, TypingSearchesIncrementallyAndTheBarShowsTheOutcome)
{
    // No location is chosen, so typing falls back to the first location.
    bar->SetSearchLocation(-1);
    edit->SetFocus();
    type("et");
    EXPECT_EQ(bar->SearchLocation(), 0) << "no location chosen: the first";
    EXPECT_EQ(focusedText(), "beta");
    // The mark's start counts from 1: "et" begins at the second character of "beta", so the start
    // is 2.
    EXPECT_EQ(view->f_searchMarkStart, 2);
    settle();
    // The find state is read only after settle(), because the bar receives the outcome with the
    // paint.
    EXPECT_EQ(bar->FindState(), TFindState{fsFound}) << "handed over by the next paint";
    type("a");
    EXPECT_EQ(focusedText(), "beta") << "\"eta\" still starts where \"et\" did";
    // Enter finds the next item with the text, past the end.
    KeyClick(edit, Qt::Key_Return);
    EXPECT_EQ(focusedText(), "beta");
    settle();
    // Only beta holds "eta". The walk from beta passes the end and comes back to it, so the state
    // adds fsLoopAround to fsFound.
    EXPECT_EQ(bar->FindState(), (TFindState{fsFound, fsLoopAround}));
    // "etax" is in no row: the focus stays on beta and the bar's state is cleared.
    type("x");
    EXPECT_EQ(focusedText(), "beta");
    settle();
    EXPECT_EQ(bar->FindState(), TFindState{});
    EXPECT_TRUE(edit->Focused()) << "the focus stayed in the bar";
}

TEST_F(SearchBar, TheChosenLocationIsTheColumnMask)
{
    // Location 2 searches only the "Type" column, where "kind delta" holds "kind d". The hit's
    // column index is therefore 1.
    bar->SetSearchLocation(2);
    type("kind d");
    EXPECT_EQ(focusedText(), "delta");
    EXPECT_EQ(view->f_searchMarkCol, 1);
    // Location 1 limits the search to the "Name" column, and no name contains "kind d". Enter
    // hides the mark but leaves the focus where it was.
    bar->SetSearchLocation(1);
    KeyClick(edit, Qt::Key_Return);
    EXPECT_EQ(view->f_searchMarkVisible, false) << "no name holds the text";
    EXPECT_EQ(focusedText(), "delta");
}

TEST_F(SearchBar, AnotherSenderOrABarWithoutLocationsSearchesNothing)
{
    // The handler answers only its own bar. A call from another bar, or with no sender, must leave
    // the focus unset.
    TSearchBar other(nullptr);
    view->searchBarSearch(&other, true, false);
    view->searchBarSearch(nullptr, true, false);
    EXPECT_EQ(view->focused(), nullptr);
    // A bar with only the close button has no location list, so typing into it finds nothing and
    // reports no selection.
    bar->SetSubComponents({fscCloseButton});
    ASSERT_EQ(bar->SearchLocations(), nullptr);
    type("beta");
    EXPECT_EQ(view->focused(), nullptr);
    EXPECT_EQ(selects(), "");
}

TEST_F(SearchBar, ThePagingKeysInTheBarMoveTheViewsFocus)
{
    std::vector<WORD> viewKeys;
    // Every key that reaches the view's own key handler is recorded. The list must stay empty,
    // because the bar's handler moves the focus itself.
    view->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { viewKeys.push_back(key); };
    view->SetSelected(item("alpha"));
    edit->SetFocus();
    KeyClick(edit, Qt::Key_Down);
    KeyClick(edit, Qt::Key_Down);
    EXPECT_EQ(focusedText(), "gamma");
    KeyClick(edit, Qt::Key_Up);
    EXPECT_EQ(focusedText(), "beta");
    // With only four rows, PageDown from beta reaches the last row and PageUp reaches the first.
    KeyClick(edit, Qt::Key_PageDown);
    EXPECT_EQ(focusedText(), "delta");
    KeyClick(edit, Qt::Key_PageUp);
    EXPECT_EQ(focusedText(), "alpha");
    EXPECT_EQ(selected(), "alpha");
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(bar->SearchText(), QString()) << "the keys did not reach the edit";
    EXPECT_TRUE(viewKeys.empty());
}

TEST_F(SearchBar, HighlightAllFollowsTheBarsToggle)
{
    // Each click flips F_HighlightAll. The first click also schedules a repaint through
    // F_SheduledRepaint.
    MouseClick(highlight, TPoint(5, 5));
    EXPECT_TRUE(view->F_HighlightAll);
    EXPECT_NE(view->F_SheduledRepaint, 0u) << "a repaint is due";
    // The scheduled repaint runs before the second click, so the toggle back is checked on its
    // own.
    settle();
    MouseClick(highlight, TPoint(5, 5));
    EXPECT_FALSE(view->F_HighlightAll);
}

TEST_F(SearchBar, CtrlFShowsTheBarWithTheFocusAndEscTakesItBack)
{
    // The bar is hidden first, so rowsWithout counts the rows the view shows without it.
    bar->Hide();
    settle();
    view->SetFocus();
    const int32_t rowsWithout = view->VisibleRowCount();
    KeyClick(view, Qt::Key_F, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(bar->Visible());
    EXPECT_TRUE(edit->Focused());
    EXPECT_LT(view->VisibleRowCount(), rowsWithout);
    // The shown bar takes the space below the horizontal scroll bar: the scroll bar's bottom edge,
    // or its top when hidden, meets the bar's top.
    EXPECT_EQ(view->F_HScroll->Top() + (view->F_HScroll->Visible() ? view->F_HScroll->Height() : 0),
              view->ClientHeight() - bar->Height());

    // Escape is sent to the view, yet it still hides the bar and gives the focus back to the view.
    // The row count returns to its old value.
    KeyClick(view, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(bar->Visible());
    EXPECT_TRUE(view->Focused());
    EXPECT_EQ(view->VisibleRowCount(), rowsWithout);
}

} // namespace
