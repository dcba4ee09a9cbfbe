#include "MessageProbe.h"
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"

#include <string>
#include <vector>

namespace {

class Focus : public TWclTest {
protected:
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
    EXPECT_EQ(log, (std::vector<std::string>{"enter left", "enter a"}));
    log.clear();
    b->SetFocus();
    EXPECT_TRUE(b->Focused());
    EXPECT_FALSE(a->Focused());
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit left", "enter right", "enter b"}));
    log.clear();
    b->SetFocus();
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
    EXPECT_TRUE(c->Focused());
    KeyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(a->Focused());
    KeyClick(a, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(c->Focused());
    c->SetTabOrder(0);
    EXPECT_EQ(c->TabOrder(), 0);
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
    EXPECT_EQ(b->Only(WM_KEYDOWN).back().WParam, WPARAM(VK_RETURN));
}

TEST_F(Focus, HiddenOrDisabledControlsCannotTakeTheFocus)
{
    auto* a = add(Form, "a");
    a->SetEnabled(false);
    EXPECT_FALSE(a->CanFocus());
    try {
        a->SetFocus();
        ADD_FAILURE() << "focused a disabled control";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot focus a disabled or invisible window"));
    }
    a->SetEnabled(true);
    a->Hide();
    EXPECT_FALSE(a->CanFocus());
    auto* orphan = new TMessageProbe(Form);
    EXPECT_FALSE(orphan->CanFocus());
}

TEST_F(Focus, KeyPreviewLetsTheFormSeeKeysFirst)
{
    auto* a = add(Form, "a");
    a->SetFocus();
    std::vector<std::string> seen;
    Form->SetKeyPreview(true);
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
