/*
 * Tests how focus moves among probe controls on the fixture's Form. It covers the order of OnEnter
 * and OnExit through containers, Tab and Shift+Tab over tab stops in TabOrder, and keys taken by
 * focus navigation unless DialogCode asks for them. It also covers KeyPreview giving the form the
 * first look at keys, the rule that hidden, disabled or parentless controls cannot take focus, and
 * where focus goes when the focused control is hidden. The fixture's add builds each control and
 * writes its enter and exit events into log, which the tests compare and clear between steps.
 */
#include "MessageProbe.h"
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TButton.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

class Focus : public TWclTest {
protected:
    // Creates a probe owned by Form but parented to parent, so containers can nest; the name in
    // each log entry tells the controls apart.
    TMessageProbe* add(TWinControl* parent, const char* name)
    {
        auto* c = new TMessageProbe(Form);
        c->SetParent(parent);
        c->SetBounds(0, 0, 50, 20);
        c->OnEnter = [this, name](TObject*) { log.push_back(std::string("enter ") + name); };
        c->OnExit = [this, name](TObject*) { log.push_back(std::string("exit ") + name); };
        return c;
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(Focus, EnterAndExitFollowTheFocusThroughContainers)
{
    auto* left = add(Form, "left");
    left->SetTabStop(false);
    auto* a = add(left, "a");
    auto* right = add(Form, "right");
    right->SetTabStop(false);
    auto* b = add(right, "b");
    a->SetFocus();
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(Form->ActiveControl(), a);
    // Entering a nested control enters its container first, from the outside in.
    EXPECT_EQ(log, (std::vector<std::string>{"enter left", "enter a"}));
    log.clear();
    b->SetFocus();
    EXPECT_TRUE(b->Focused());
    EXPECT_FALSE(a->Focused());
    // Leaving runs from the innermost control outward, then entering runs inward to b.
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit left", "enter right", "enter b"}));
    log.clear();
    b->SetFocus();
    // Focusing the control that already has the focus fires no events.
    EXPECT_TRUE(log.empty());
}

TEST_F(Focus, TabMovesThroughTabStopsInTabOrder)
{
    auto* a = add(Form, "a");
    auto* b = add(Form, "b");
    auto* c = add(Form, "c");
    b->SetTabStop(false);
    a->SetFocus();
    KeyClick(a, Qt::Key_Tab);
    // b has no tab stop, so Tab from a skips to c; Tab from c wraps round to a, and Shift+Tab from
    // a goes back to c.
    EXPECT_TRUE(c->Focused());
    KeyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(a->Focused());
    KeyClick(a, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(c->Focused());
    c->SetTabOrder(0);
    EXPECT_EQ(c->TabOrder(), 0);
    // Moving c to TabOrder 0 shifts a to 1, so Tab from c now reaches a.
    EXPECT_EQ(a->TabOrder(), 1);
    KeyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(a->Focused());
    // The key went to focus navigation, not to the control.
    EXPECT_TRUE(a->Only(WM_KEYDOWN).empty() || a->Only(WM_KEYDOWN).back().WParam != VK_TAB);
}

TEST_F(Focus, AControlThatWantsAKeyGetsItInsteadOfTheForm)
{
    auto* a = add(Form, "a");
    auto* b = add(Form, "b");
    a->SetFocus();
    // Arrows move the focus away from a control that does not want them...
    KeyClick(a, Qt::Key_Down);
    // Without DLGC_WANTARROWS the Down arrow counts as navigation: it moves the focus to b, and b
    // gets no WM_KEYDOWN for it.
    EXPECT_TRUE(b->Focused());
    EXPECT_TRUE(b->Only(WM_KEYDOWN).empty());
    // ...and reach one that does.
    b->DialogCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    KeyClick(b, Qt::Key_Down);
    EXPECT_TRUE(b->Focused());
    ASSERT_EQ(b->Only(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(b->Only(WM_KEYDOWN)[0].WParam, WPARAM(VK_DOWN));
    // Enter goes to the form first, which has no use for it here.
    KeyClick(b, Qt::Key_Return);
    // The form does not consume Return here, so it reaches b as VK_RETURN.
    EXPECT_EQ(b->Only(WM_KEYDOWN).back().WParam, WPARAM(VK_RETURN));
}

TEST_F(Focus, HiddenOrDisabledControlsCannotTakeTheFocus)
{
    auto* a = add(Form, "a");
    a->SetEnabled(false);
    EXPECT_FALSE(a->CanFocus());
    try {
        a->SetFocus();
        // Reached only if SetFocus did not throw.
        ADD_FAILURE() << "focused a disabled control";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot focus a disabled or invisible window"));
    }
    a->SetEnabled(true);
    a->Hide();
    EXPECT_FALSE(a->CanFocus());
    auto* orphan = new TMessageProbe(Form);
    // A probe that was never given a parent cannot take the focus either.
    EXPECT_FALSE(orphan->CanFocus());
}

TEST_F(Focus, KeyPreviewLetsTheFormSeeKeysFirst)
{
    auto* a = add(Form, "a");
    a->SetFocus();
    std::vector<std::string> seen;
    Form->SetKeyPreview(true);
    // With KeyPreview set, the form's OnKeyDown runs before the control's. Setting Key to 0 for X
    // stops that key at the form, so the control logs nothing for it.
    Form->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        seen.push_back("form");
        if (Key == 'X')
            Key = 0;
    };
    a->OnKeyDown = [&](TObject*, WORD&, TShiftState) { seen.push_back("control"); };
    KeyClick(a, Qt::Key_A);
    KeyClick(a, Qt::Key_X);
    EXPECT_EQ(seen, (std::vector<std::string>{"form", "control", "form"}));
}

TEST_F(Focus, HidingTheControlThatHoldsTheFocusHandsItToTheNextOneThatCanTakeIt)
{
    // a, then a box holding the button Stop, then c; the user clicks Stop,
    // whose handler hides it or its box. Keys then reach the control the
    // focus went to, through the event queue.
    enum Hidden { TheButton, ItsBox, Everything };
    // Each round builds fresh controls and deletes them at its end, so the three rounds share no
    // controls.
    for (Hidden hidden : {TheButton, ItsBox, Everything}) {
        SCOPED_TRACE(int(hidden));
        auto* a = add(Form, "a");
        a->SetBounds(0, 0, 50, 20);
        auto* box = add(Form, "box");
        box->SetTabStop(false);
        box->SetBounds(0, 30, 120, 60);
        auto* stop = new TButton(Form);
        stop->SetParent(box);
        stop->SetBounds(10, 10, 75, 25);
        auto* c = add(Form, "c");
        c->SetBounds(0, 100, 50, 20);
        stop->OnClick = [&](TObject*) {
            if (hidden == TheButton)
                stop->Hide();
            else if (hidden == ItsBox)
                box->Hide();
            else {
                a->Hide();
                c->SetEnabled(false);
                box->Hide();
            }
        };
        a->SetFocus();
        MouseClick(stop, TPoint(10, 10));
        // The focus moves on through queued events, so the queue is drained before the checks.
        ProcessEvents();
        EXPECT_FALSE(stop->Showing());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_FALSE(focus && !focus->isVisible()) << "a hidden widget kept the focus";
        if (hidden == Everything) {
            // The form itself has it.
            EXPECT_TRUE(Form->ActiveControl() == nullptr || Form->ActiveControl() == Form);
            // With a hidden, c disabled and the box hidden, no control can take the focus, so the
            // form's own widget keeps it.
            EXPECT_EQ(focus, Form->Widget());
        } else {
            EXPECT_EQ(Form->ActiveControl(), c);
            EXPECT_TRUE(c->Focused());
            ASSERT_TRUE(focus);
            const size_t before = c->Only(WM_KEYDOWN).size();
            QTest::keyClick(focus, Qt::Key_Home);
            // The key is sent to whatever Qt widget has the focus, which shows that c's widget is
            // the one receiving keys.
            ASSERT_EQ(c->Only(WM_KEYDOWN).size(), before + 1);
            EXPECT_EQ(c->Only(WM_KEYDOWN).back().WParam, WPARAM(VK_HOME));
        }
        // Hiding a control without the focus leaves the focus where it is.
        if (hidden != Everything) {
            a->Hide();
            EXPECT_TRUE(c->Focused());
        }
        // The controls are deleted by hand so they do not stay on Form into the next round.
        delete c;
        delete box;
        delete a;
    }
}
