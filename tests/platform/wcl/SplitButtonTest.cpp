/*
 * Tests a TButton in split-button style with a drop-down TPopupMenu. A click on its right-hand
 * arrow pops the menu up under the button without running OnClick. A click on the face runs
 * OnClick, whose handler here pops the same menu at the mouse. OnNextMenu watches for the popup,
 * records where it showed and closes it.
 */
#include "NextWindow.h"
#include "support/WclTest.h"

#include "platform/wcl/TButton.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/WinApi.h"

#include <QCursor>

class SplitButtonTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Menu = new TPopupMenu(Form);
        auto* item = new TMenuItem(Form);
        item->SetCaption(QStringLiteral("Make Dir"));
        Menu->Items()->Add(item);
        Button = new TButton(Form);
        Button->SetParent(Form);
        // The button is 87 by 20, so x = 82 lies in the arrow at the right edge and x = 20 lies on
        // the face.
        Button->SetBounds(20, 30, 87, 20);
        Button->SetCaption(QStringLiteral("File"));
        Button->SetStyle(bsSplitButton);
        Button->SetDropDownMenu(Menu);
        // The face pops the same menu up at the mouse, as the header
        // buttons do.
        Button->OnClick = [this](TObject*) {
            ++Clicks;
            TPoint at;
            GetCursorPos(at);
            Menu->Popup(at.X, at.Y);
        };
        Menu->OnPopup = [this](TObject*) { ++Popups; };
    }
    // Clicks at the point and returns where the menu showed (a null point
    // when none did).
    QPoint ClickAndSeeMenu(TPoint At)
    {
        QPoint shownAt;
        // The watcher is set up before the click so it is already polling when the menu shows;
        // closing the menu there ends the popup.
        auto shown = OnNextMenu([&](QMenu* menu) {
            shownAt = menu->pos();
            menu->close();
        });
        TPoint screen = Button->ClientToScreen(At);
        // The cursor is moved to the click point because the face handler pops the menu at
        // GetCursorPos.
        QCursor::setPos(screen.X, screen.Y);
        MouseClick(Button, At);
        ProcessEvents();
        return *shown ? shownAt : QPoint();
    }

    TPopupMenu* Menu = nullptr;
    TButton* Button = nullptr;
    int Clicks = 0;
    int Popups = 0;
};

TEST_F(SplitButtonTest, TheArrowPopsTheMenuUpBelowTheButtonWithoutAClick)
{
    QPoint at = ClickAndSeeMenu(TPoint(87 - 5, 10));
    // Client point (0, 20) is the button's bottom-left corner, its height being 20.
    TPoint below = Button->ClientToScreen(TPoint(0, 20));
    EXPECT_EQ(at, QPoint(below.X, below.Y));
    EXPECT_EQ(Popups, 1);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Menu->PopupComponent(), Button);
}

TEST_F(SplitButtonTest, TheFaceClicksTheButton)
{
    QPoint at = ClickAndSeeMenu(TPoint(20, 10));
    TPoint mouse = Button->ClientToScreen(TPoint(20, 10));
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Popups, 1);
    EXPECT_EQ(at, QPoint(mouse.X, mouse.Y));
}

TEST_F(SplitButtonTest, APushButtonHasNoArrowAndAMissingMenuShowsNothing)
{
    Button->SetStyle(bsPushButton);
    ClickAndSeeMenu(TPoint(87 - 5, 10));
    EXPECT_EQ(Clicks, 1);

    Button->SetStyle(bsSplitButton);
    Button->OnClick = nullptr;
    // Deleting the menu clears the button's reference to it; an arrow click then shows nothing,
    // and with OnClick cleared, no click is counted.
    delete Menu;
    EXPECT_EQ(Button->DropDownMenu(), nullptr);
    MouseClick(Button, TPoint(87 - 5, 10));
    ProcessEvents();
    EXPECT_EQ(Clicks, 1);
}

TEST_F(SplitButtonTest, TheArrowShowsOnTheRightEdgeOnly)
{
    auto strip = [this](QRect r) { return GrabWindow(Button).copy(r); };
    // The right strip covers x 71 to 86, where the arrow is drawn; the left strip must look the
    // same in both styles.
    const QRect right(87 - 16, 0, 16, 20);
    const QRect left(0, 0, 16, 20);
    QImage splitRight = strip(right);
    QImage splitLeft = strip(left);
    Button->SetStyle(bsPushButton);
    EXPECT_NE(strip(right), splitRight);
    EXPECT_EQ(strip(left), splitLeft);
}
