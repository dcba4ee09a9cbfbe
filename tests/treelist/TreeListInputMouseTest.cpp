/*
 * Drives the view with simulated mouse input on a form. It covers clicks with modifiers and
 * buttons, the expand button, rubber-band and Ctrl-band selection, hot tracking of cells under a
 * test clock, the wheel, tool-tip hints, drag scrolling, and the item and cell click events. The
 * Mouse fixture fills eight rows, r0 to r7, with multiple selection on, and click() presses and
 * releases at a row's point. Each test checks the selection, the focus, the rows drawn selected
 * and view fields such as F_ClickedItem and F_MouseSelecting.
 */
#include "TreeListInputTest.h"

#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TFont.h"

namespace {

class Mouse : public ViewOnForm {
protected:
    void SetUp() override
    {
        ViewOnForm::SetUp();
        view->SetOptions(view->Options() + tlvoMultiSelect);
        addRows(8);
        // Drains the DoSelect log of the setup so each test sees only its own reports.
        selects();
    }

    void click(const char* row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        MouseClick(view, rowPoint(row), button, modifiers);
    }
};

TEST_F(Mouse, AClickSelectsTheRowAloneAndTakesTheFocus)
{
    std::vector<std::string> events;
    view->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        // The row is selected after the inherited mouse-down event.
        events.push_back("down " + selected().toStdString());
    };
    view->OnClick = [&](TObject*) { events.push_back("click " + selected().toStdString()); };
    click("r2");
    EXPECT_TRUE(view->Focused());
    EXPECT_EQ(selected(), "r2");
    // DoSelect is called twice for one click, first for the selection and then for the focus, so
    // the log holds r2 twice.
    EXPECT_EQ(selects(), "r2 r2") << "selected, then focused";
    EXPECT_EQ(focusedText(), "r2");
    EXPECT_EQ(events, (std::vector<std::string>{"down ", "click r2"}));
    EXPECT_EQ(view->F_ClickedItem, item("r2"));

    // Ctrl inverts the clicked row and focuses it, so the later Ctrl click on r2 deselects it
    // while the focus moves onto it.
    click("r4", Qt::ControlModifier);
    EXPECT_EQ(selected(), "r2 r4");
    EXPECT_EQ(focusedText(), "r4");
    EXPECT_EQ(selects(), "r4 r4") << "inverted at the press, then focused";
    click("r2", Qt::ControlModifier);
    EXPECT_EQ(selected(), "r4");
    EXPECT_EQ(focusedText(), "r2");
    click("r6", Qt::ShiftModifier);
    EXPECT_EQ(selected(), "r2 r3 r4 r5 r6") << "the base is the row clicked without modifiers";
    EXPECT_EQ(view->selCount(), 5);
    EXPECT_EQ(painted(), "r2 r3 r4 r5 r6");
}

TEST_F(Mouse, APressOnEmptySpaceSelectsNothingAndForgetsTheClickedRow)
{
    click("r1");
    // Three rows below the last row lies empty client space.
    MouseClick(view, TPoint(150, rowPoint("r7").Y + 3 * rowHeight));
    EXPECT_EQ(selected(), "r1");
    EXPECT_EQ(view->F_ClickedItem, nullptr);
}

TEST_F(Mouse, ARightClickSelectsAnUnselectedRowAndKeepsASelectedOne)
{
    click("r1");
    click("r3", Qt::ShiftModifier);
    ASSERT_EQ(selected(), "r1 r2 r3");
    // A right click on a row already in the selection keeps the selection and does not even move
    // the focus.
    click("r2", Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(selected(), "r1 r2 r3");
    EXPECT_EQ(focusedText(), "r3");
    // Ctrl on a selected row: no target, nothing changes.
    click("r2", Qt::ControlModifier, Qt::RightButton);
    EXPECT_EQ(selected(), "r1 r2 r3");
    EXPECT_EQ(painted(), "r1 r2 r3");
    click("r5", Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(selected(), "r5");
    EXPECT_EQ(painted(), "r5");
    EXPECT_EQ(focusedText(), "r5");

    // Without tlvoRightMouseSelects a right press selects nothing and keeps F_ClickedItem, but
    // still gives the view the focus.
    view->SetOptions(view->Options() - tlvoRightMouseSelects);
    click("r6", Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(selected(), "r5");
    EXPECT_EQ(view->F_ClickedItem, item("r5")) << "kept by a right press that does not select";
    EXPECT_TRUE(view->Focused());
}

// The expand button of a top-level row spans 9 pixels from x = 5; its
// hit area lies strictly inside 5 .. 14.
TEST_F(Mouse, TheExpandButtonTogglesOnAClickInsideItsArea)
{
    TTreeListItem* r0 = item("r0");
    add("r0a", r0);
    settle();
    const int32_t bx = view->F_TreeSectionPos.Left + 5;
    struct {
        int32_t x;
        bool toggles;
    } cases[] = {{bx, false}, {bx + 1, true}, {bx + 8, true}, {bx + 9, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.x);
        const bool before = r0->Expanded();
        MouseClick(view, rowPoint(r0, c.x));
        EXPECT_EQ(r0->Expanded(), before != c.toggles);
        EXPECT_EQ(selected(), "r0");
    }
    // Also for a row without sub items, which shows no button.
    TTreeListItem* r1 = item("r1");
    // bx + 4 lies mid-button, yet a row without children only gets selected.
    MouseClick(view, rowPoint(r1, bx + 4));
    EXPECT_FALSE(r1->Expanded());
    EXPECT_EQ(selected(), "r1");
}

TEST_F(Mouse, ExpandingByDoubleClickIgnoresSingleClicksAndTheRestOfTheRow)
{
    view->SetExpandMode(emExpandByDoubleClick);
    TTreeListItem* r0 = item("r0");
    add("r0a", r0);
    settle();
    // The middle of r0's expand button.
    const TPoint button = rowPoint(r0, view->F_TreeSectionPos.Left + 5 + 4);
    MouseClick(view, button);
    EXPECT_TRUE(r0->Expanded());
    EXPECT_EQ(selected(), "r0");
    int doubleClicks = 0;
    view->OnDblClick = [&](TObject*) { ++doubleClicks; };
    // A double click elsewhere on the row fires OnDblClick without toggling; only the double click
    // on the button collapses r0.
    MouseDoubleClick(view, rowPoint(r0, 150));
    EXPECT_TRUE(r0->Expanded());
    MouseDoubleClick(view, button);
    EXPECT_FALSE(r0->Expanded());
    EXPECT_EQ(doubleClicks, 2);
}

TEST_F(Mouse, TheRubberBandStartsPast10Pixels)
{
    const TPoint press = rowPoint("r1");
    MousePress(view, press);
    // 6 and 8 px away gives a squared distance of 36 + 64 = 100, not past 10 px; 6 and 9 gives
    // 117, which starts the band.
    MouseMove(view, TPoint(press.X + 6, press.Y + 8), Qt::LeftButton);
    EXPECT_EQ(view->F_MouseSelecting, msNone) << "squared distance 100";
    MouseMove(view, TPoint(press.X + 6, press.Y + 9), Qt::LeftButton);
    EXPECT_EQ(view->F_MouseSelecting, msLeft);
    // Dragging to r4 selects every row from the press row to the row under the mouse.
    MouseMove(view, rowPoint("r4"), Qt::LeftButton);
    EXPECT_EQ(selected(), "r1 r2 r3 r4");
    MouseRelease(view, rowPoint("r4"));
    // The release ends the band, forgets the clicked row and keeps the band's selection.
    EXPECT_EQ(view->F_MouseSelecting, msNone);
    EXPECT_EQ(view->F_ClickedItem, nullptr);
    EXPECT_EQ(selected(), "r1 r2 r3 r4");
    EXPECT_EQ(view->selCount(), 4);
}

TEST_F(Mouse, ACtrlBandInvertsTheRowsItCovers)
{
    click("r3");
    click("r4", Qt::ControlModifier);
    ASSERT_EQ(selected(), "r3 r4");
    // Over unselected rows: they show selected while dragging and stay so.
    MousePress(view, rowPoint("r0"), Qt::LeftButton, Qt::ControlModifier);
    MouseMove(view, rowPoint("r2"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(view->F_MouseSelecting, msLeft);
    for (const char* name : {"r0", "r1", "r2", "r3", "r4"})
        EXPECT_TRUE(item(name)->SeemsSelected()) << name;
    EXPECT_EQ(painted(), "r0 r1 r2 r3 r4");
    EXPECT_EQ(selected(), "r3 r4") << "only marked while the band runs";
    // Releasing commits the marks shown during the drag.
    MouseRelease(view, rowPoint("r2"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selected(), "r0 r1 r2 r3 r4");
    EXPECT_EQ(view->selCount(), 5);

    // Over selected rows: they show deselected and end so.
    MousePress(view, rowPoint("r4"), Qt::LeftButton, Qt::ControlModifier);
    MouseMove(view, rowPoint("r2"), Qt::LeftButton, Qt::ControlModifier);
    for (const char* name : {"r2", "r3", "r4"})
        EXPECT_FALSE(item(name)->SeemsSelected()) << name;
    EXPECT_EQ(painted(), "r0 r1");
    MouseRelease(view, rowPoint("r2"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selected(), "r0 r1");
    EXPECT_EQ(view->selCount(), 2);
    EXPECT_EQ(painted(), "r0 r1");
}

TEST_F(Mouse, MovesCloserThan20MillisecondsAreLeftToOnMouseMove)
{
    view->SetOptions(view->Options() + tlvoHotTrackRecordTextItems);
    int moves = 0;
    view->OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { ++moves; };
    TTreeListItem* r1 = item("r1");
    TTreeListItem* r2 = item("r2");
    // x = 30 is in r1's first cell; a hot-tracked cell switches the cursor to the hand.
    MouseMove(view, rowPoint(r1, 30));
    EXPECT_EQ(view->hotTrackedRecordItem, r1->RecordItems()->Get(0));
    EXPECT_EQ(view->Cursor(), crHandPoint);
    clock->Advance(10);
    // Only 10 ms after the last handled move, the view skips this one, though OnMouseMove still
    // sees it.
    MouseMove(view, rowPoint(r2, 30));
    EXPECT_EQ(view->hotTrackedRecordItem, r1->RecordItems()->Get(0)) << "10 ms later: not handled";
    clock->Advance(10);
    // 20 ms after the last handled move, this move is handled; x moves one pixel so it is a new
    // position.
    MouseMove(view, rowPoint(r2, 31));
    EXPECT_EQ(view->hotTrackedRecordItem, r2->RecordItems()->Get(0));
    // The same tick count is not "after" the last move.
    MouseMove(view, TPoint(250, rowPoint(r2).Y));
    EXPECT_EQ(view->hotTrackedRecordItem, nullptr);
    EXPECT_EQ(view->Cursor(), crDefault);
    // OnMouseMove fires for all four moves, handled or not.
    EXPECT_EQ(moves, 4);
}

TEST_F(Mouse, TheWheelScrollsByWholeNotches)
{
    // Four rows tall, so at position 10 rows r10 to r13 are shown.
    view->SetClientHeight(view->F_Header->Height() + 2 + 4 * rowHeight);
    view->Items()->Clear();
    addRows(30);
    view->SetSelected(item("r10"));
    view->F_VScroll->SetPosition(10);
    int mouseWheelEvents = 0;
    view->OnMouseWheel = [&](TObject*, TShiftState, int32_t, TPoint, bool&) { ++mouseWheelEvents; };
    const TPoint over = rowPoint(view->TopItem());
    struct {
        std::vector<int> deltas;
        int32_t position;
    } cases[] = {{{40, 40}, 10}, {{40}, 9}, {{-240}, 11}, {{200}, 10}, {{40}, 10}};
    for (auto& c : cases) {
        for (int delta : c.deltas) {
            MouseWheel(view, over, delta);
            settle();
        }
        EXPECT_EQ(position(), c.position) << c.deltas.front();
        // r10 is drawn only while its row is among the shown rows.
        const bool shown = c.position <= 10 && 10 < c.position + view->VisibleRowCount();
        EXPECT_EQ(painted(), shown ? "r10" : "") << "drawn where the scrolled row is";
    }
    EXPECT_EQ(view->F_MouseWheelDelta, 40) << "80 of the 200 were dropped";
    // The view handles the wheel itself, so OnMouseWheel never fires.
    EXPECT_EQ(mouseWheelEvents, 0);
}

TEST_F(Mouse, TheWheelDoesNothingWithoutAVerticalBar)
{
    // With eight rows in this height the bar is disabled, so the wheel neither scrolls nor stores
    // its delta.
    ASSERT_FALSE(view->F_VScroll->Enabled());
    MouseWheel(view, rowPoint("r1"), -240);
    settle();
    EXPECT_EQ(view->F_MouseWheelDelta, 0);
    EXPECT_EQ(position(), 0);
}

TEST_F(Mouse, AHintShowsTheTextOfACellWiderThanItsColumnLess10Pixels)
{
    TTreeListItem* r1 = item("r1");
    r1->SetText(QStringLiteral("a somewhat longer text"));
    const int32_t textWidth = r1->RecordItems()->Get(0)->GetNecessaryWidth(view);
    struct {
        int32_t columnWidth;
        bool shown;
    } cases[] = {{textWidth + 9, true}, {textWidth + 10, false}, {textWidth - 20, true}};
    int32_t x = 20;
    for (auto& c : cases) {
        SCOPED_TRACE(c.columnWidth);
        // Resets the hint each round so no result carries over; x grows one pixel per round so
        // each move is a new position.
        view->SetShowHint(false);
        view->SetHint(QString());
        view->Columns()->Items(0)->SetWidth(c.columnWidth);
        MouseMove(view, rowPoint(r1, ++x));
        EXPECT_EQ(view->ShowHint(), c.shown);
        EXPECT_EQ(view->Hint(), c.shown ? r1->Text() : QString());
    }
    // Outside every cell the hint stays as it is.
    view->Columns()->Items(0)->SetWidth(textWidth);
    MouseMove(view, rowPoint(r1, 20));
    // textWidth + 20 lies past column 0's right edge, where there is no cell.
    MouseMove(view, TPoint(textWidth + 20, rowPoint(r1).Y));
    EXPECT_TRUE(view->ShowHint());
    // Without tlvoToolTips the hint stays off even over a cut-off cell.
    view->SetOptions(view->Options() - tlvoToolTips);
    view->SetShowHint(false);
    MouseMove(view, rowPoint(r1, 21));
    EXPECT_FALSE(view->ShowHint());
}

TEST_F(Mouse, HotTrackingAfterTheItemsWereClearedFollowsTheNewCell)
{
    view->SetOptions(view->Options() + tlvoHotTrackRecordTextItems);
    const TPoint over = rowPoint("r1", 20);
    MouseMove(view, over);
    ASSERT_NE(view->hotTrackedRecordItem, nullptr);
    view->Items()->Clear();
    // Clearing the items drops the hot-tracked cell at once; the next move over the new r1 tracks
    // that row's cell.
    EXPECT_EQ(view->hotTrackedRecordItem, nullptr);
    addRows(3);
    MouseMove(view, TPoint(over.X + 1, over.Y));
    EXPECT_EQ(view->hotTrackedRecordItem, item("r1")->RecordItems()->Get(0));
    EXPECT_EQ(view->Cursor(), crHandPoint);
}

TEST_F(Mouse, AFreedHotTrackedCellIsForgotten)
{
    view->SetOptions(view->Options() + tlvoHotTrackRecordTextItems);
    MouseMove(view, rowPoint("r1", 20));
    TTreeListRecordItem* cell = item("r1")->RecordItems()->Get(0);
    ASSERT_EQ(view->hotTrackedRecordItem, cell);
    // Removing the cell from its row clears the view's pointer to it as well.
    item("r1")->RecordItems()->RemoveObject(cell);
    EXPECT_EQ(view->hotTrackedRecordItem, nullptr);
}

TEST_F(Mouse, ACellMovedToAnotherRowIsHotTrackedThereAndForgottenOnlyWhenItLeavesThatRow)
{
    view->SetOptions(view->Options() + tlvoHotTrackRecordTextItems);
    TTreeListItem* r1 = item("r1");
    TTreeListItem* r2 = item("r2");
    // r2 shows r1's first cell in place of its own, which becomes r2's.
    TTreeListRecordItem* own = r2->RecordItems()->Get(0);
    // Delete only takes the cell out of the list; the test frees it itself.
    r2->RecordItems()->Delete(0);
    delete own;
    TTreeListRecordItem* moved = r1->RecordItems()->Get(0);
    r1->RecordItems()->Delete(0);
    // AddItem reparents the cell, so r2 becomes its parent and 0 its index.
    r2->RecordItems()->AddItem(moved);
    EXPECT_EQ(moved->Parent(), r2);
    EXPECT_EQ(moved->Index(), 0);
    // With r1 removed, moved belongs only to r2.
    view->Items()->RemoveObject(r1);
    settle();
    MouseMove(view, rowPoint(r2, 20));
    ASSERT_EQ(view->hotTrackedRecordItem, moved);

    // A cell leaving another row changes nothing here.
    TTreeListItem* r3 = item("r3");
    TTreeListRecordItem* other = r3->RecordItems()->Get(0);
    r3->RecordItems()->Delete(0);
    delete other;
    EXPECT_EQ(view->hotTrackedRecordItem, moved);

    // The moved cell is freed with its new row, its first one being gone.
    view->Items()->RemoveObject(r2);
    EXPECT_EQ(view->hotTrackedRecordItem, nullptr);
    // After the tracked cell is gone, a later move tracks a new cell again.
    MouseMove(view, rowPoint("r4", 20));
    EXPECT_EQ(view->hotTrackedRecordItem, item("r4")->RecordItems()->Get(0));

    // Taken out of its row alone, and freed afterwards by its taker.
    TTreeListItem* r4 = item("r4");
    TTreeListRecordItem* cell = r4->RecordItems()->Get(0);
    // Taking the cell out with Delete already clears the hot-tracked pointer, before the test
    // frees the cell.
    r4->RecordItems()->Delete(0);
    EXPECT_EQ(view->hotTrackedRecordItem, nullptr);
    delete cell;
    MouseMove(view, rowPoint("r5", 20));
    EXPECT_EQ(view->hotTrackedRecordItem, item("r5")->RecordItems()->Get(0));
}

TEST_F(Mouse, TheRubberBandStartsFarDownALongListAfterTheWheelScrolled)
{
    view->Items()->Clear();
    addRows(3000);
    const TPoint press = rowPoint("r0");
    MousePress(view, press);
    ASSERT_EQ(selected(), "r0");
    // The wheel delta travels in 16 bits: 270 notches a turn.
    for (int turn = 0; turn < 10; ++turn) {
        // -270 * 120 = -32,400 fits in a signed 16-bit value; ten turns of 270 notches scroll
        // 2,700 rows down.
        MouseWheel(view, press, -270 * 120);
        settle();
    }
    ASSERT_EQ(position(), 2700);
    // The press lies 2,700 rows (48,600 pixels) up in the content.
    MouseMove(view, TPoint(press.X + 1, press.Y), Qt::LeftButton);
    EXPECT_EQ(view->F_MouseSelecting, msLeft);
    EXPECT_EQ(view->selCount(), 2701);
    EXPECT_TRUE(item("r2700")->Selected());
    EXPECT_FALSE(item("r2701")->Selected());
    MouseRelease(view, press);
    EXPECT_EQ(view->selCount(), 2701);
}

TEST_F(Mouse, DragScrollingSelectsAtTheReleaseAndMovesTheContent)
{
    // Without multiple selection: a drag would also pull a rubber band.
    view->SetOptions(view->Options() - tlvoMultiSelect + tlvoDragScrolling);
    view->SetClientHeight(view->F_Header->Height() + 2 + 4 * rowHeight);
    view->Items()->Clear();
    addRows(30);
    view->F_VScroll->SetPosition(10);
    const TPoint press = rowPoint("r11");
    MousePress(view, press);
    EXPECT_EQ(selected(), "") << "a plain press selects nothing";
    // The content follows the mouse: moving 1.5 rows down pulls one whole row in from above, and
    // moving two rows above the press scrolls to 12.
    MouseMove(view, TPoint(press.X, press.Y + rowHeight * 3 / 2), Qt::LeftButton);
    EXPECT_EQ(position(), 9) << "1.5 rows down scrolls one row up";
    MouseMove(view, TPoint(press.X, press.Y - rowHeight * 2), Qt::LeftButton);
    EXPECT_EQ(position(), 12);
    EXPECT_EQ(selected(), "");
    // The pressed row moved with the mouse: the release selects it.
    MouseRelease(view, TPoint(press.X, press.Y - rowHeight * 2));
    EXPECT_EQ(selected(), "r11");
    EXPECT_EQ(position(), 11);

    // A click without a drag still selects and focuses as usual.
    MouseClick(view, rowPoint("r13"));
    EXPECT_EQ(selected(), "r13");
    EXPECT_EQ(focusedText(), "r13");
}

TEST_F(Mouse, ClicksAtAnItemAndACellReachTheirEvents)
{
    view->Columns()->Add()->SetWidth(100);
    item("r2")->SetRecordItemsText(1, QStringLiteral("second"));
    std::vector<QString> log;
    view->OnClickAtItem = [&](TObject* sender, TTreeListItem* row) {
        EXPECT_EQ(sender, view);
        log.push_back(row->Text());
    };
    view->OnClickAtRecordItem = [&](TObject* sender, TTreeListRecordItem* cell) {
        EXPECT_EQ(sender, view);
        log.push_back(cell->Text());
    };
    // x = 250 falls in the added column 1, so the cell event fires with r2's second cell before
    // the item event; a press on r4 with a release on r6 fires neither.
    MouseClick(view, rowPoint("r2", 250));
    MouseClick(view, rowPoint("r3", 20));
    MousePress(view, rowPoint("r4"));
    MouseRelease(view, rowPoint("r6"));
    EXPECT_EQ(log, (std::vector<QString>{"second", "r2", "r3", "r3"}));
}

TEST_F(Mouse, AHandlerThatClearsTheItemsDuringAClickLeavesNothingSelected)
{
    // The handler clears the items before the view handles the press; the view then selects and
    // focuses nothing.
    view->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { view->Items()->Clear(); };
    click("r2");
    EXPECT_EQ(view->Items()->Count(), 0);
    EXPECT_EQ(view->selCount(), 0);
    EXPECT_EQ(view->focused(), nullptr);
}

} // namespace
