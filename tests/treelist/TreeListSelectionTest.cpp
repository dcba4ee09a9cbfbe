/*
 * These tests exercise the view's selection model: SetSelected, Setfocused, navigateTo with shift
 * states, selectRange, mouse marks and applyMouseSelection. Select reports are checked through
 * selects(). They also check how the vertical and horizontal scroll bars take their ranges from
 * the shown rows and column widths. Further tests cover how ensureVisibility scrolls rows and
 * columns into view. The last ones check how horizontal bar changes are put off for 20
 * milliseconds against the test clock.
 */
#include "TreeListInputTest.h"

#include "platform/wcl/WinApi.h"

#include <functional>

namespace {

// Multiple selection is switched on for every test. One test switches it off for its own last
// part.
class Selection : public ViewOnForm {
protected:
    void SetUp() override
    {
        ViewOnForm::SetUp();
        view->SetOptions(view->Options() + tlvoMultiSelect);
    }
};

TEST_F(Selection, SelectedOfTheFocusedItemChangesNothingEvenWithOthersSelected)
{
    addRows(12);
    // The plain navigation sets the base at r0, and the shift navigation selects r0 to r9. Moving
    // the focus to r3 then keeps all ten selected.
    view->navigateTo(item("r0"), {});
    view->navigateTo(item("r9"), {ssShift});
    view->Setfocused(item("r3"));
    ASSERT_EQ(view->selCount(), 10);
    selects();
    // r3 already has the focus, so selecting it alone deselects nothing and reports nothing.
    view->SetSelected(item("r3"));
    EXPECT_EQ(view->selCount(), 10);
    EXPECT_EQ(selected(), "r0 r1 r2 r3 r4 r5 r6 r7 r8 r9");
    EXPECT_EQ(selects(), "");
}

TEST_F(Selection, SelectedLeavesOneItemSelectedAndFocusedReportingEveryChange)
{
    addRows(6);
    item("r1")->SetSelected(true);
    item("r2")->SetSelected(true);
    view->Setfocused(item("r1"));
    selects();
    view->SetSelected(item("r4"));
    EXPECT_EQ(selected(), "r4");
    EXPECT_EQ(view->selCount(), 1);
    EXPECT_EQ(focusedText(), "r4");
    EXPECT_EQ(view->Selected(), item("r4"));
    // r1 and r2 deselected, r4 selected, then the focus change.
    EXPECT_EQ(selects(), "r1 r2 r4 r4");

    // A null item deselects everything and clears the focus. Only r4's deselection is reported.
    view->SetSelected(nullptr);
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(view->selCount(), 0);
    EXPECT_EQ(view->focused(), nullptr);
    EXPECT_EQ(selects(), "r4");
}

TEST_F(Selection, FocusedMovesOnlyTheFocus)
{
    addRows(4);
    view->SetSelected(item("r0"));
    selects();
    // Moving the focus is reported for r2, but r0 stays the only selected row.
    view->Setfocused(item("r2"));
    EXPECT_EQ(selected(), "r0");
    EXPECT_EQ(view->selCount(), 1);
    EXPECT_EQ(view->Selected(), item("r2")) << "Selected reads the focused item, selected or not";
    EXPECT_EQ(selects(), "r2");
}

TEST_F(Selection, ShiftRangesRunFromABaseThatStaysPut)
{
    addRows(8);
    view->navigateTo(item("r2"), {});
    view->navigateTo(item("r5"), {ssShift});
    EXPECT_EQ(selected(), "r2 r3 r4 r5");
    EXPECT_EQ(focusedText(), "r5");
    // The base set by the plain navigation stays at r2. The new range is r1 to r2, and r3 to r5
    // are deselected.
    view->navigateTo(item("r1"), {ssShift});
    EXPECT_EQ(selected(), "r1 r2");
    EXPECT_EQ(focusedText(), "r1");
    EXPECT_EQ(view->selCount(), 2);
    // Ctrl alone moves the focus, Alt does nothing.
    view->navigateTo(item("r6"), {ssCtrl});
    EXPECT_EQ(selected(), "r1 r2");
    EXPECT_EQ(focusedText(), "r6");
    view->navigateTo(item("r7"), {ssAlt});
    EXPECT_EQ(focusedText(), "r6");
    // Without multiple selection every modifier selects the target alone.
    view->SetOptions(view->Options() - tlvoMultiSelect);
    // Without multiple selection, the shift navigation selects r4 alone and makes r4 the new base.
    view->navigateTo(item("r4"), {ssShift});
    EXPECT_EQ(selected(), "r4");
    EXPECT_EQ(view->F_BaseSelect, item("r4"));
}

TEST_F(Selection, ARangeOverACollapsedItemSelectsItsHiddenSubItems)
{
    TTreeListItem* a = add("a");
    TTreeListItem* b = add("b");
    add("b1", b);
    add("b11", item("b1"));
    add("c");
    add("d");
    b->Collapse();
    settle();
    // The range follows tree order through the collapsed b, so b1 and b11 are selected although
    // they are hidden.
    view->selectRange(a, item("c"), false);
    EXPECT_EQ(selected(), "a b b1 b11 c");
    EXPECT_EQ(view->selCount(), 5);
    // The order of the two ends does not matter; nil stands for the first
    // or last top-level item.
    view->selectRange(item("d"), item("b1"), false);
    EXPECT_EQ(selected(), "b1 b11 c d");
    // A null first end stands for the first top-level item, a.
    view->selectRange(nullptr, item("b"), false);
    EXPECT_EQ(selected(), "a b");
    // A null last end stands for the last top-level item, d, and the range runs through all of
    // b1's hidden children.
    view->selectRange(item("b1"), nullptr, false);
    EXPECT_EQ(selected(), "b1 b11 c d");
    EXPECT_EQ(view->selCount(), 4);
}

TEST_F(Selection, ARangeWithAnItemOfAnotherViewDeselectsEverything)
{
    addRows(4);
    InputView other(nullptr);
    TTreeListItem* stranger = other.Items()->Add(QStringLiteral("x"));
    view->selectRange(item("r1"), item("r2"), false);
    // Each round first selects r0 to r3, so the clearing done by a range with the stranger at
    // either end can be seen.
    for (auto [first, last] : {std::pair{stranger, item("r2")}, std::pair{item("r1"), stranger}}) {
        view->selectRange(item("r0"), item("r3"), false);
        view->selectRange(first, last, false);
        EXPECT_EQ(selected(), "");
        EXPECT_EQ(view->selCount(), 0);
    }
}

TEST_F(Selection, MouseRangesMarkWithoutSelecting)
{
    addRows(4);
    selects();
    // With the mouse flag, the range only marks r1 and r2. Nothing is selected and nothing is
    // reported.
    view->selectRange(item("r1"), item("r2"), true);
    EXPECT_EQ(selected(), "");
    EXPECT_TRUE(item("r1")->MouseSelected());
    EXPECT_TRUE(item("r2")->MouseSelected());
    EXPECT_FALSE(item("r3")->MouseSelected());
    EXPECT_EQ(selects(), "");
}

TEST_F(Selection, ApplyingMouseMarksInvertsTheMarkedItemsAndCountsThem)
{
    addRows(6);
    item("r0")->SetSelected(true);
    item("r3")->SetSelected(true);
    for (const char* name : {"r1", "r2", "r3", "r4"})
        item(name)->SetMouseSelected(true);
    selects();
    // The marks are inverted: r1, r2 and r4 become selected and r3 is deselected. The unmarked r0
    // stays selected, giving a count of 4, and every mark is cleared.
    view->applyMouseSelection(view->Items());
    EXPECT_EQ(selected(), "r0 r1 r2 r4");
    EXPECT_EQ(view->selCount(), 4);
    for (const char* name : {"r1", "r2", "r3", "r4"})
        EXPECT_FALSE(item(name)->MouseSelected()) << name;
    EXPECT_EQ(selects(), "") << "the shown selection did not change";
}

// The item area's height for a number of whole rows, with a few pixels to
// spare.
int32_t clientHeightFor(InputView* view, int32_t rows)
{
    // The half row to spare keeps the partly shown row out of the count, so a request for 20 rows
    // gives VisibleRowCount 20.
    return view->F_Header->Height() + 2 + rows * view->RowHeight() + view->RowHeight() / 2;
}

TEST_F(Selection, TheVerticalBarIsEnabledOnlyWhenMoreRowsAreShownThanFit)
{
    view->SetClientHeight(clientHeightFor(view, 20));
    settle();
    ASSERT_EQ(view->VisibleRowCount(), 20);
    struct Case {
        int rows;
        bool enabled;
    } cases[] = {{100, true}, {20, false}, {21, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // Each case starts from an empty list, so the range comes only from that case's rows.
        view->Items()->Clear();
        addRows(c.rows);
        // Scrolling to the last row shows how far the range runs: 100 rows give position 80, and
        // 21 rows give 1.
        if (c.enabled)
            view->ensureVisibility(view->Items()->Get(c.rows - 1), -1);
        EXPECT_EQ(view->F_VScroll->Enabled(), c.enabled);
        EXPECT_EQ(view->F_VScroll->Visible(), c.enabled);
        if (c.enabled) {
            EXPECT_EQ(view->F_VScroll->Max(), c.rows);
            EXPECT_EQ(view->F_VScroll->PageSize(), 20);
            EXPECT_EQ(view->F_VScroll->LargeChange(), 20);
            EXPECT_EQ(position(), c.rows - 20);
        } else {
            EXPECT_EQ(position(), 0);
        }
    }
}

TEST_F(Selection, ContentThatShrinksBelowTheOldPageGetsItsNewRange)
{
    view->SetClientHeight(clientHeightFor(view, 20));
    addRows(100);
    ASSERT_EQ(view->F_VScroll->PageSize(), 20);
    // Fewer rows than the old page, and a smaller window, in one bracket.
    view->BeginUpdate();
    view->Items()->Clear();
    for (int i = 0; i < 12; ++i)
        view->Items()->Add(QStringLiteral("s%1").arg(i));
    view->SetClientHeight(clientHeightFor(view, 5));
    view->EndUpdate();
    EXPECT_TRUE(view->F_VScroll->Enabled());
    EXPECT_EQ(view->F_VScroll->Max(), 12);
    EXPECT_EQ(view->F_VScroll->PageSize(), 5);
}

TEST_F(Selection, ColumnsAsWideAsTheHorizontalBarEnableIt)
{
    addRows(2);
    const int32_t barWidth = view->F_HScroll->Width();
    // One pixel less than the bar's width fits, so the bar stays off. An equal width already
    // enables it, with Max equal to that width.
    view->Columns()->Items(0)->SetWidth(barWidth - 1);
    view->UpdateScrollSize();
    EXPECT_FALSE(view->F_HScroll->Enabled());
    EXPECT_FALSE(view->F_HScroll->Visible());
    view->Columns()->Items(0)->SetWidth(barWidth);
    view->UpdateScrollSize();
    EXPECT_TRUE(view->F_HScroll->Enabled());
    EXPECT_TRUE(view->F_HScroll->Visible());
    EXPECT_EQ(view->F_HScroll->Max(), barWidth);
    EXPECT_EQ(view->F_HScroll->LargeChange(), view->F_HScroll->Width());
}

TEST_F(Selection, EnsureVisibilityScrollsAnItemToTheNearerEdge)
{
    view->SetClientHeight(clientHeightFor(view, 10));
    addRows(50);
    // Ten rows fit, so showing r30 at the bottom puts r21 at the top (30 - 9).
    view->ensureVisibility(item("r30"), -1);
    EXPECT_EQ(position(), 21) << "r30 is the last whole row shown";
    // r25 lies within r21 to r30, so the position is kept.
    view->ensureVisibility(item("r25"), -1);
    EXPECT_EQ(position(), 21) << "already shown";
    // r4 is above the shown rows and becomes the top row.
    view->ensureVisibility(item("r4"), -1);
    EXPECT_EQ(position(), 4) << "r4 is the first row shown";
    EXPECT_EQ(view->TopItem(), item("r4"));
}

TEST_F(Selection, EnsureVisibilityExpandsTheAncestorsAndAlignsTheColumn)
{
    view->SetClientHeight(clientHeightFor(view, 10));
    TTreeListItem* a = add("a");
    TTreeListItem* a1 = add("a1", a);
    TTreeListItem* a11 = add("a11", a1);
    for (int i = 0; i < 30; ++i)
        add(QStringLiteral("x%1").arg(i));
    view->Columns()->Items(0)->SetWidth(150);
    view->Columns()->Add()->SetWidth(400);
    view->Columns()->Add()->SetWidth(120);
    a->Collapse();
    a1->Collapse();
    settle();
    // The item is under two collapsed ancestors, and both are expanded to show it.
    view->ensureVisibility(a11, 2);
    EXPECT_TRUE(a->Expanded());
    EXPECT_TRUE(a1->Expanded());
    // Column 2 spans 550..670: its right edge lands on the client's.
    EXPECT_EQ(view->F_HScroll->Position(), 670 - view->ClientWidth());
    // Column 1 is wider than the client: its left edge is shown.
    view->ensureVisibility(a11, 1);
    EXPECT_EQ(view->F_HScroll->Position(), 150);
    // Column 0 starts at 0, so the bar goes back to its start.
    view->ensureVisibility(a11, 0);
    EXPECT_EQ(view->F_HScroll->Position(), 0);
}

TEST_F(Selection, HorizontalChangesAreCarriedOutAtMostEvery20Milliseconds)
{
    addRows(3);
    view->Columns()->Items(0)->SetWidth(1000);
    view->UpdateScrollSize();
    ASSERT_TRUE(view->F_HScroll->Enabled());
    std::vector<int32_t> carried;
    view->OnHScrollBarChange = [&](TObject* sender) {
        EXPECT_EQ(sender, view->F_HScroll);
        carried.push_back(view->F_Header->Left());
    };
    // The change to 10 waits for a posted message. The change to 20 comes 10 ms later, inside the
    // 20 ms, and is not carried out either.
    view->F_HScroll->SetPosition(10);
    clock->Advance(10);
    view->F_HScroll->SetPosition(20);
    EXPECT_TRUE(carried.empty()) << "the first change waits for its message";
    settle();
    // One change is carried out, at the latest position. The header's left edge follows it as -20,
    // and the schedule is cleared.
    EXPECT_EQ(carried, (std::vector<int32_t>{-20}));
    EXPECT_EQ(view->F_SheduledHScroll, 0u);

    carried.clear();
    // The change to 30 waits for a message. 21 ms later, the change to 40 is carried out at once.
    // The message still pending then carries out the position as it stands, so -40 appears twice.
    view->F_HScroll->SetPosition(30);
    clock->Advance(21);
    view->F_HScroll->SetPosition(40);
    EXPECT_EQ(carried, (std::vector<int32_t>{-40})) << "carried out at once";
    settle();
    EXPECT_EQ(carried, (std::vector<int32_t>{-40, -40})) << "the posted message still arrives";
}

} // namespace

TEST_F(Selection, TheVerticalRangeFollowsEveryChangeOfTheShownRows)
{
    view->SetClientHeight(clientHeightFor(view, 5));
    addRows(10);
    // The four children under row 0 make 14 shown rows in the first case, whose change does
    // nothing.
    TTreeListItem* parent = view->Items()->Get(0);
    for (int i = 0; i < 4; ++i)
        parent->SubItems()->Add(QStringLiteral("child %1").arg(i));
    struct Case {
        const char* what;
        std::function<void()> change;
        int32_t rows;
    };
    const Case cases[] = {
        {"children added", [] {}, 14},
        {"collapsed", [&] { parent->Collapse(); }, 10},
        {"a row added to the collapsed parent", [&] { parent->SubItems()->Add(QStringLiteral("x")); }, 10},
        {"expanded", [&] { parent->Expand(); }, 15},
        {"a child removed", [&] { parent->SubItems()->RemoveObject(parent->SubItems()->Get(0)); }, 14},
        {"the parent written over by a plain row",
         [&] {
             // The last row is taken out of the list and put in place of the parent. This leaves 9
             // top-level rows with no children, and the parent is then freed here, since the list
             // no longer holds it.
             TTreeListItem* plain = view->Items()->Get(9);
             view->Items()->Delete(9);
             view->Items()->Put(0, plain);
             delete parent;
         },
         9},
        {"rows inserted", [&] { view->Items()->InsertObject(0, new TTreeListItem(nullptr, view, QStringLiteral("i"))); }, 10},
        {"a plain row appended", [&] { view->Items()->Add(QStringLiteral("p")); }, 11},
        {"a row with two children appended",
         [&] {
             auto* kids = new TTreeListItem(nullptr, view, QStringLiteral("k"));
             kids->SubItems()->Add(QStringLiteral("k1"));
             kids->SubItems()->Add(QStringLiteral("k2"));
             view->EndUpdate(); // counted before the row joins
             view->Items()->AddObject(kids);
         },
         14},
        {"cleared", [&] { view->Items()->Clear(); }, 0},
    };
    // Each change is followed by EndUpdate. Above five rows, Max must equal the shown rows; at
    // five or fewer the bar is disabled.
    for (const Case& c : cases) {
        c.change();
        view->EndUpdate();
        if (c.rows > 5) {
            EXPECT_EQ(view->F_VScroll->Max(), c.rows) << c.what;
        } else {
            EXPECT_FALSE(view->F_VScroll->Enabled()) << c.what;
        }
    }
}
