/*
 * Exercises control features beyond the basics. These are popup menus opened by the right mouse
 * button and by the context-menu key, hints shown as tooltips, and control and screen cursors.
 * Window rectangles, system metrics, key state, and TApplication's message loop with its
 * Terminated flag are also covered. Each test gets a form from TWclTest and a focused
 * TMessageProbe at (20, 30), 120 by 80. hover sends the tooltip event directly instead of resting
 * the mouse. closeNextPopup queues a zero-delay timer that closes whichever popup is then active,
 * so a test does not stay in an open menu.
 */
#include "MessageProbe.h"
#include "support/WclTest.h"

#include "platform/wcl/TApplication.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/TScreen.h"
#include "platform/wcl/WinApi.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QHelpEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

class ControlExtras : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Probe = new TMessageProbe(Form);
        Probe->SetParent(Form);
        Probe->SetBounds(20, 30, 120, 80);
        // Focus is set so that key events sent to the probe, such as the context-menu key, reach
        // it.
        Probe->SetFocus();
    }
    // Shows the control's tooltip as the mouse resting over it would.
    void hover(TControl* c, TPoint at)
    {
        TPoint screen = c->ClientToScreen(at);
        // QHelpEvent needs both the widget-local and the global position, so the client point goes
        // to screen coordinates and then into the widget's own coordinates.
        QHelpEvent e(QEvent::ToolTip, c->Widget()->mapFromGlobal(QPoint(screen.X, screen.Y)), QPoint(screen.X, screen.Y));
        QApplication::sendEvent(c->Widget(), &e);
    }
    // Closes the popup menu that opens next, noting where it opened.
    void closeNextPopup(QPoint* at)
    {
        // The timer runs on the next event-loop pass, when the menu opened by the click is the
        // active popup. at stays unchanged if no popup is open.
        QTimer::singleShot(0, [at] {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup) {
                *at = popup->pos();
                popup->close();
            }
        });
    }
    // Owned by Form, which frees it.
    TMessageProbe* Probe = nullptr;
};

} // namespace

TEST_F(ControlExtras, RightClickPopsUpThePopupMenuAtTheMouse)
{
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(menu);
    item->SetCaption(QStringLiteral("Open"));
    menu->Items()->Add(item);
    // PopupComponent and PopupPoint report which control, and which screen point, the last popup
    // was for.
    Probe->SetPopupMenu(menu);
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    QPoint at(-1, -1);
    closeNextPopup(&at);
    // A right click at client (10, 12) should open the menu once, at that point in screen terms.
    MouseClick(Probe, TPoint(10, 12), Qt::RightButton);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->PopupComponent(), Probe);
    TPoint screen = Probe->ClientToScreen(TPoint(10, 12));
    EXPECT_EQ(menu->PopupPoint(), screen);
    // The context-menu key opens it at the control's corner.
    closeNextPopup(&at);
    KeyClick(Probe, Qt::Key_Menu);
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(menu->PopupPoint(), Probe->ClientToScreen(TPoint(0, 0)));
    // OnContextPopup can take the click instead.
    Probe->OnContextPopup = [](TObject*, TPoint, bool& Handled) { Handled = true; };
    // Setting Handled to true keeps the menu closed, so the count stays at 2.
    MouseClick(Probe, TPoint(10, 12), Qt::RightButton);
    EXPECT_EQ(popups, 2);
    // A freed menu is forgotten.
    delete menu;
    EXPECT_EQ(Probe->PopupMenu(), nullptr);
}

TEST_F(ControlExtras, ContextMenuOfAControlWithoutMenuGoesToItsParent)
{
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(menu);
    item->SetCaption(QStringLiteral("Paste"));
    menu->Items()->Add(item);
    // Only the form has a menu. The probe's right click finds it by going up to the parent, and
    // PopupComponent names the form.
    Form->SetPopupMenu(menu);
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    QPoint at;
    closeNextPopup(&at);
    MouseClick(Probe, TPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->PopupComponent(), Form);
}

TEST_F(ControlExtras, HintShowsAsATooltipAndFollowsChanges)
{
    // Only the text before '|' becomes the tooltip, as the check below shows.
    Probe->SetHint(QStringLiteral("a long cell text|with more"));
    hover(Probe, TPoint(5, 5));
    EXPECT_FALSE(QToolTip::isVisible()); // ShowHint is off
    Probe->SetShowHint(true);
    hover(Probe, TPoint(5, 5));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("a long cell text"));
    // Changing the hint while the tooltip is up updates its text at once.
    Probe->SetHint(QStringLiteral("another cell"));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("another cell"));
    Probe->SetShowHint(false);
    // Turning ShowHint off must at least stop the tooltip from showing this hint.
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == QStringLiteral("another cell"));
}

TEST_F(ControlExtras, ParentShowHintFollowsTheParent)
{
    auto* child = new TMessageProbe(Form);
    child->SetParent(Probe);
    child->SetBounds(0, 0, 20, 20);
    child->SetHint(QStringLiteral("child hint"));
    // A new control defaults to ParentShowHint, so it follows Probe's ShowHint, which is set to
    // true next.
    EXPECT_TRUE(child->ParentShowHint());
    Probe->SetShowHint(true);
    hover(child, TPoint(2, 2));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("child hint"));
    // Hidden so that the tooltip does not carry into later tests.
    QToolTip::hideText();
}

TEST_F(ControlExtras, CursorsOfControlsAndOfTheScreen)
{
    EXPECT_EQ(Probe->Cursor(), crDefault);
    Probe->SetCursor(crHandPoint);
    EXPECT_EQ(Probe->Widget()->cursor().shape(), Qt::PointingHandCursor);
    Probe->SetCursor(crDefault);
    // crDefault clears the widget's own cursor, leaving Qt::WA_SetCursor off, so the parent's
    // cursor applies.
    EXPECT_FALSE(Probe->Widget()->testAttribute(Qt::WA_SetCursor));

    // Screen->SetCursor sets the application-wide override cursor. Setting it again swaps the
    // shape instead of stacking a second override, since a single crDefault below leaves none.
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crSizeWE);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
}

TEST_F(ControlExtras, WindowRectsMetricsAndKeyState)
{
    TRect r;
    ASSERT_TRUE(GetWindowRect(Probe->Handle(), r));
    EXPECT_EQ(r.Width(), 120);
    EXPECT_EQ(r.Height(), 80);
    EXPECT_EQ(TPoint(r.Left, r.Top), Probe->ClientToScreen(TPoint(0, 0)));
    Probe->SetBorderWidth(3);
    ASSERT_TRUE(GetWindowRect(Probe->Handle(), r));
    EXPECT_EQ(r.Width(), 120);
    // GetWindowRect covers the whole control. With a 3-pixel border its top left lies 3 pixels up
    // and to the left of client (0, 0), while the width stays 120.
    EXPECT_EQ(TPoint(r.Left + 3, r.Top + 3), Probe->ClientToScreen(TPoint(0, 0)));
    // A null handle fails instead of giving a rectangle.
    EXPECT_FALSE(GetWindowRect(nullptr, r));
    EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);

    // The keyboard state is that of the input being handled.
    int16_t shiftDuringKey = 0, ctrlDuringKey = 0;
    TShiftState fromKeyData;
    // DLGC_WANTARROWS keeps the Down key for the probe, so that OnKeyDown receives it.
    Probe->DialogCode = DLGC_WANTARROWS;
    Probe->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_DOWN) {
            shiftDuringKey = GetKeyState(VK_SHIFT);
            ctrlDuringKey = GetKeyState(VK_CONTROL);
            fromKeyData = KeyDataToShiftState(0);
        }
    };
    KeyClick(Probe, Qt::Key_Down, Qt::ShiftModifier);
    // A held key reads as a negative value, so Shift is held here and Ctrl is not.
    EXPECT_LT(shiftDuringKey, 0);
    EXPECT_GE(ctrlDuringKey, 0);
    EXPECT_EQ(fromKeyData, TShiftState{ssShift});
    // The MK_ flags of mouse messages map into the same shift-state set: MK_CONTROL gives Ctrl and
    // MK_RBUTTON gives the right button.
    EXPECT_EQ(KeysToShiftState(WORD(MK_CONTROL | MK_RBUTTON)), (TShiftState{ssCtrl, ssRight}));
    EXPECT_EQ(GetFocus(), Probe->Handle());

    TPoint cursor;
    EXPECT_TRUE(GetCursorPos(cursor));
    EXPECT_EQ(cursor, TPoint(QCursor::pos().x(), QCursor::pos().y()));
}

TEST_F(ControlExtras, RunHandlesMessagesUntilTerminated)
{
    auto* app = new TApplication(nullptr);
    TForm* main = nullptr;
    app->CreateForm(main);
    int posted = 0;
    // The timer runs once Run's loop has started. Closing the main form then ends Run, leaving
    // Terminated set and the form hidden.
    QTimer::singleShot(0, [&] {
        ++posted;
        EXPECT_TRUE(main->Visible());
        main->Close();
    });
    app->Run();
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(app->Terminated());
    EXPECT_FALSE(main->Visible());
    delete app;
}

// A test program closes its main window once per test, often outside any
// message loop: after a reset, later message loops run instead of ending
// at once.
TEST_F(ControlExtras, MessageLoopsRunAgainAfterTerminatedIsReset)
{
    auto* app = new TApplication(nullptr);
    app->Terminate();
    EXPECT_TRUE(app->Terminated());
    app->ResetTerminated();
    EXPECT_FALSE(app->Terminated());
    QEventLoop loop;
    bool ran = false;
    QTimer::singleShot(0, &loop, [&] {
        ran = true;
        loop.exit(7);
    });
    // exec returning the timer's exit code 7 shows that the loop ran until the timer, rather than
    // ending as soon as it started.
    EXPECT_EQ(loop.exec(), 7);
    EXPECT_TRUE(ran);
    delete app;
}
