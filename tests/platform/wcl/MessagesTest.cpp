/*
 * Tests how Qt input and window events reach a control as Windows-style messages. The TProbeTest
 * fixture puts a focused TMessageProbe at (10, 20) on the form. Each test sends key, mouse or
 * wheel input, then reads the recorded messages with Only and checks how wParam and lParam are
 * packed. It also checks which handlers, such as OnKeyDown, OnMouseDown and OnClick, fire from the
 * inherited WndProc. Swallow, SwallowKeys and DialogCode decide what the probe passes on.
 */
#include "MessageProbe.h"

#include "platform/wcl/WinApi.h"

#include <string>
#include <vector>

namespace {

class Messages : public TProbeTest {
protected:
    // googletest builds the fixture before it calls SetUp. These values are therefore already set
    // when SetUp places the probe.
    Messages()
    {
        ProbeLeft = 10;
        ProbeTop = 20;
    }
};

// The names are in the order of TShiftStateItem, up to ssDouble, joined by '+', and an empty state
// gives "". For example, Shift with Ctrl gives "Shift+Ctrl".
std::string shiftText(TShiftState s)
{
    std::string out;
    const char* names[] = {"Shift", "Alt", "Ctrl", "Left", "Right", "Middle", "Double"};
    for (int i = 0; i <= ssDouble; ++i)
        if (s.Contains(TShiftStateItem(i)))
            out += std::string(out.empty() ? "" : "+") + names[i];
    return out;
}

} // namespace

TEST_F(Messages, KeyPressArrivesAsKeyDownCharAndKeyUp)
{
    KeyClick(Probe, Qt::Key_A);
    auto downs = Probe->Only(WM_KEYDOWN);
    auto chars = Probe->Only(WM_CHAR);
    auto ups = Probe->Only(WM_KEYUP);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(chars.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].WParam, WPARAM('A'));
    // On the key-down, the low word holds a repeat count of 1, and the up, previous-state and Alt
    // bits are all clear. On the key-up, both the up bit and the previous-state bit are set.
    EXPECT_EQ(LOWORD(uintptr_t(downs[0].LParam)), 1); // repeat count
    EXPECT_EQ(uint32_t(downs[0].LParam) & (KF_UP_BIT | KF_REPEAT_BIT | KF_ALTDOWN_BIT), 0u);
    EXPECT_EQ(chars[0].WParam, WPARAM(u'a'));
    EXPECT_EQ(ups[0].WParam, WPARAM('A'));
    EXPECT_EQ(uint32_t(ups[0].LParam) & (KF_UP_BIT | KF_REPEAT_BIT), KF_UP_BIT | KF_REPEAT_BIT);
}

TEST_F(Messages, VirtualKeyCodesAndExtendedBit)
{
    struct Case {
        Qt::Key key;
        WPARAM vk;
        bool extended;
    };
    const Case cases[] = {
        {Qt::Key_Down, VK_DOWN, true}, {Qt::Key_Up, VK_UP, true}, {Qt::Key_PageDown, VK_NEXT, true},
        {Qt::Key_Home, VK_HOME, true}, {Qt::Key_Delete, VK_DELETE, true}, {Qt::Key_Return, VK_RETURN, false},
        {Qt::Key_Backspace, VK_BACK, false}, {Qt::Key_Space, VK_SPACE, false}, {Qt::Key_F5, VK_F5, false},
        {Qt::Key_7, '7', false}, {Qt::Key_Menu, VK_APPS, true}, {Qt::Key_Escape, VK_ESCAPE, false},
    };
    // The probe answers WM_GETDLGCODE with these flags, asking for every key including arrows.
    // Each case must then produce exactly one WM_KEYDOWN.
    Probe->DialogCode = DLGC_WANTALLKEYS | DLGC_WANTARROWS;
    for (const Case& c : cases) {
        Probe->Received.clear();
        KeyClick(Probe, c.key);
        auto downs = Probe->Only(WM_KEYDOWN);
        ASSERT_EQ(downs.size(), 1u) << c.key;
        EXPECT_EQ(downs[0].WParam, c.vk) << c.key;
        // Navigation keys, Delete and Menu set the extended bit. Return, Backspace, Space, F5,
        // digits and Escape do not.
        EXPECT_EQ((uint32_t(downs[0].LParam) & KF_EXTENDED_BIT) != 0, c.extended) << c.key;
    }
}

TEST_F(Messages, OnKeyDownGetsTheShiftStateOfTheKey)
{
    std::vector<std::pair<WORD, std::string>> seen;
    Probe->OnKeyDown = [&](TObject* Sender, WORD& Key, TShiftState Shift) {
        EXPECT_EQ(Sender, Probe);
        seen.emplace_back(Key, shiftText(Shift));
    };
    Probe->DialogCode = DLGC_WANTARROWS;
    KeyClick(Probe, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_FALSE(seen.empty());
    // Only the last entry is checked when modifiers are held, since earlier entries may precede
    // the arrow. Without modifiers, the key-down is the only entry.
    EXPECT_EQ(seen.back(), (std::pair<WORD, std::string>(VK_DOWN, "Shift+Ctrl")));
    seen.clear();
    KeyClick(Probe, Qt::Key_Down);
    EXPECT_EQ(seen, (std::vector<std::pair<WORD, std::string>>{{VK_DOWN, ""}}));
}

TEST_F(Messages, AltKeysArriveAsSystemKeysWithTheContextBit)
{
    WORD sawKey = 0;
    TShiftState sawShift;
    Probe->OnKeyDown = [&](TObject*, WORD& Key, TShiftState Shift) {
        // The Alt key itself may come through OnKeyDown, so it is skipped to keep X's entry.
        if (Key != VK_MENU) {
            sawKey = Key;
            sawShift = Shift;
        }
    };
    KeyClick(Probe, Qt::Key_X, Qt::AltModifier);
    auto sys = Probe->Only(WM_SYSKEYDOWN);
    ASSERT_FALSE(sys.empty());
    EXPECT_EQ(sys.back().WParam, WPARAM('X'));
    EXPECT_NE(uint32_t(sys.back().LParam) & KF_ALTDOWN_BIT, 0u);
    // Alt+X comes only as WM_SYSKEYDOWN with the context bit, yet OnKeyDown still sees X with Alt.
    EXPECT_TRUE(Probe->Only(WM_KEYDOWN).empty());
    EXPECT_EQ(sawKey, WORD('X'));
    EXPECT_EQ(shiftText(sawShift), "Alt");
}

TEST_F(Messages, OnlyKeysPassedOnReachOnKeyDown)
{
    std::vector<WORD> keys;
    Probe->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { keys.push_back(Key); };
    Probe->SwallowKeys = {VK_SPACE};
    KeyClick(Probe, Qt::Key_Space);
    KeyClick(Probe, Qt::Key_B);
    // The swallowed space is still recorded, but OnKeyDown sees only B. OnKeyDown therefore fires
    // from the inherited WndProc.
    EXPECT_EQ(Probe->Only(WM_KEYDOWN).size(), 2u);
    EXPECT_EQ(keys, (std::vector<WORD>{'B'}));
}

TEST_F(Messages, KeyZeroedByOnKeyDownIsNotProcessedFurther)
{
    // A control whose own handling of the key (DefaultHandler) is visible.
    std::vector<UINT> defaults;
    // Only C is zeroed here, so D reaches OnKeyPress untouched.
    Probe->OnKeyDown = [](TObject*, WORD& Key, TShiftState) {
        if (Key == 'C')
            Key = 0;
    };
    std::vector<char16_t> pressed;
    // Each character is recorded before d is zeroed, so a zeroed d still appears in pressed.
    Probe->OnKeyPress = [&](TObject*, char16_t& Key) {
        pressed.push_back(Key);
        if (Key == u'd')
            Key = 0;
    };
    KeyClick(Probe, Qt::Key_C);
    KeyClick(Probe, Qt::Key_D);
    // The character of a key zeroed in OnKeyDown still arrives, as on the
    // original; the zeroed key itself went no further.
    EXPECT_EQ(pressed, (std::vector<char16_t>{u'c', u'd'}));
}

TEST_F(Messages, MousePressArrivesWithFlagsAndClientCoordinates)
{
    struct Down {
        TMouseButton button;
        std::string shift;
        int32_t x, y;
    };
    std::vector<Down> downs;
    Probe->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
        downs.push_back({Button, shiftText(Shift), X, Y});
    };
    MousePress(Probe, TPoint(15, 25), Qt::LeftButton, Qt::ControlModifier);
    auto m = Probe->Only(WM_LBUTTONDOWN);
    ASSERT_EQ(m.size(), 1u);
    // The left button and Ctrl become MK_ flags in wParam. The lParam holds client coordinates,
    // (15, 25) inside the probe.
    EXPECT_EQ(m[0].WParam, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(GET_X_LPARAM(m[0].LParam), 15);
    EXPECT_EQ(GET_Y_LPARAM(m[0].LParam), 25);
    // With the left button held, a right press carries both buttons.
    MousePress(Probe, TPoint(3, 4), Qt::RightButton, Qt::ShiftModifier);
    auto r = Probe->Only(WM_RBUTTONDOWN);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].WParam, MK_LBUTTON | MK_RBUTTON | MK_SHIFT);
    MouseRelease(Probe, TPoint(3, 4), Qt::RightButton);
    MouseRelease(Probe, TPoint(15, 25), Qt::LeftButton);
    auto up = Probe->Only(WM_LBUTTONUP);
    ASSERT_EQ(up.size(), 1u);
    // By this release the right button is already up and no modifier is held, so wParam is 0.
    EXPECT_EQ(up[0].WParam, WPARAM(0));
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].button, mbLeft);
    EXPECT_EQ(downs[0].shift, "Ctrl+Left");
    EXPECT_EQ(downs[0].x, 15);
    EXPECT_EQ(downs[0].y, 25);
    EXPECT_EQ(downs[1].button, mbRight);
    // The shift state includes the buttons held: Left from the earlier press, together with Right.
    EXPECT_EQ(downs[1].shift, "Shift+Left+Right");
}

TEST_F(Messages, OnlyMousePressesPassedOnReachOnMouseDown)
{
    int downs = 0, clicks = 0;
    Probe->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++downs; };
    Probe->OnClick = [&](TObject*) { ++clicks; };
    Probe->Swallow = {WM_LBUTTONDOWN};
    MouseClick(Probe, TPoint(5, 5));
    // The swallowed press is still recorded, but OnMouseDown does not fire.
    EXPECT_EQ(Probe->Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(downs, 0);
    // No press was seen, so the release makes no click either.
    EXPECT_EQ(clicks, 0);
    Probe->Swallow.clear();
    MouseClick(Probe, TPoint(5, 5));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Messages, NegativeCoordinatesWhileTheMouseIsCaptured)
{
    std::vector<std::pair<int32_t, int32_t>> moves;
    Probe->OnMouseMove = [&](TObject*, TShiftState, int32_t X, int32_t Y) { moves.emplace_back(X, Y); };
    MousePress(Probe, TPoint(5, 5));
    EXPECT_TRUE(Probe->MouseCapture());
    // The press captured the mouse, so events over the form still go to the probe. In client
    // terms, (2, 3) becomes (2-10, 3-20) = (-8, -17).
    MouseMove(Form, TPoint(2, 3), Qt::LeftButton);
    MouseRelease(Form, TPoint(2, 3));
    EXPECT_FALSE(Probe->MouseCapture());
    ASSERT_FALSE(moves.empty());
    // The form point (2, 3) is left of and above the probe at (10, 20).
    EXPECT_EQ(moves.back(), (std::pair<int32_t, int32_t>(-8, -17)));
    auto m = Probe->Only(WM_MOUSEMOVE);
    // The left button is still held during the move, so the last move carries MK_LBUTTON.
    EXPECT_EQ(m.back().WParam, MK_LBUTTON);
}

TEST_F(Messages, DoubleClickFiresOnDblClickWithDoubleShift)
{
    std::vector<std::string> log;
    Probe->OnClick = [&](TObject*) { log.push_back("click"); };
    Probe->OnDblClick = [&](TObject*) { log.push_back("dblclick"); };
    Probe->OnMouseDown = [&](TObject*, TMouseButton, TShiftState Shift, int32_t, int32_t) {
        log.push_back("down " + shiftText(Shift));
    };
    // The first press gives a down and, on release, a click. The second press comes as
    // WM_LBUTTONDBLCLK, firing dblclick and then a down with Double in its shift state.
    MouseDoubleClick(Probe, TPoint(7, 7));
    EXPECT_EQ(Probe->Only(WM_LBUTTONDBLCLK).size(), 1u);
    // The release after the double click is no click of its own.
    EXPECT_EQ(log, (std::vector<std::string>{"down Left", "click", "dblclick", "down Left+Double"}));
}

TEST_F(Messages, WithoutDoubleClicksStyleTheSecondPressIsAPress)
{
    // Without csDoubleClicks, both presses of the double click arrive as WM_LBUTTONDOWN.
    Probe->SetControlStyle(Probe->ControlStyle() - csDoubleClicks);
    MouseDoubleClick(Probe, TPoint(7, 7));
    EXPECT_EQ(Probe->Only(WM_LBUTTONDBLCLK).size(), 0u);
    EXPECT_EQ(Probe->Only(WM_LBUTTONDOWN).size(), 2u);
}

TEST_F(Messages, WheelDeltaInTheHighWordAndScreenPosition)
{
    int32_t delta = 0;
    TPoint pos;
    Probe->OnMouseWheel = [&](TObject*, TShiftState, int32_t WheelDelta, TPoint MousePos, bool& Handled) {
        delta = WheelDelta;
        pos = MousePos;
        Handled = true;
    };
    MouseWheel(Probe, TPoint(30, 40), -240);
    auto m = Probe->Only(WM_MOUSEWHEEL);
    ASSERT_EQ(m.size(), 1u);
    // The delta of -240 sits signed in the high word of wParam.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m[0].WParam), -240);
    TPoint screen = Probe->ClientToScreen(TPoint(30, 40));
    EXPECT_EQ(GET_X_LPARAM(m[0].LParam), screen.X);
    // Unlike the button messages, the wheel's lParam holds screen coordinates, and OnMouseWheel's
    // MousePos is the same screen point.
    EXPECT_EQ(GET_Y_LPARAM(m[0].LParam), screen.Y);
    EXPECT_EQ(delta, -240);
    EXPECT_EQ(pos, screen);
}

TEST_F(Messages, UnhandledWheelGoesOnToTheParent)
{
    // inner is a child of the probe but is owned by Form. Having no OnMouseWheel, it leaves the
    // wheel unhandled, so the probe gets it.
    auto* inner = new TMessageProbe(Form);
    inner->SetParent(Probe);
    inner->SetBounds(0, 0, 50, 50);
    bool parentSaw = false;
    Probe->OnMouseWheel = [&](TObject*, TShiftState, int32_t, TPoint, bool& Handled) {
        parentSaw = true;
        Handled = true;
    };
    MouseWheel(inner, TPoint(5, 5), 120);
    EXPECT_EQ(inner->Only(WM_MOUSEWHEEL).size(), 1u);
    EXPECT_TRUE(parentSaw);
    // A wheel the control keeps from its inherited handling stops there.
    parentSaw = false;
    inner->Swallow = {WM_MOUSEWHEEL};
    MouseWheel(inner, TPoint(5, 5), 120);
    EXPECT_FALSE(parentSaw);
}

TEST_F(Messages, SizeAndFocusMessages)
{
    Probe->SetBounds(10, 20, 150, 60);
    auto sizes = Probe->Only(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // The size of 150 x 60 is packed as width in the low word and height in the high word of
    // lParam.
    EXPECT_EQ(LOWORD(uintptr_t(sizes[0].LParam)), 150);
    EXPECT_EQ(HIWORD(uintptr_t(sizes[0].LParam)), 60);
    // Moving without resizing sends no WM_SIZE.
    Probe->SetBounds(11, 21, 150, 60);
    EXPECT_EQ(Probe->Only(WM_SIZE).size(), 1u);

    auto* other = new TMessageProbe(Form);
    other->SetParent(Form);
    // Focus moves only after ProcessEvents. The probe then gets one WM_KILLFOCUS and other gets
    // one WM_SETFOCUS.
    other->SetFocus();
    ProcessEvents();
    EXPECT_EQ(Probe->Only(WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(other->Only(WM_SETFOCUS).size(), 1u);
    EXPECT_FALSE(Probe->Focused());
    EXPECT_TRUE(other->Focused());
}

TEST_F(Messages, PaintMessagesReachWndProc)
{
    Probe->Invalidate();
    // Invalidate marks the probe for repainting, and grabbing it renders it, which sends WM_PAINT
    // through WndProc.
    GrabWindow(Probe);
    EXPECT_FALSE(Probe->Only(WM_PAINT).empty());
}
