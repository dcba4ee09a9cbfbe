/*
 * Checks how controls link to parents and owners: reparenting, child lists, widget parents,
 * visibility, destruction order and z-order. Logged appends 'free <name>' to the vector gLog
 * points at when it is destroyed. The fixture points gLog at its own log in SetUp, and clears it
 * only after the base TearDown, so controls freed there still log and any destroyed later write
 * nothing.
 */
#include "MessageProbe.h"
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TForm.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Null outside a test, so a Logged freed then records nothing.
std::vector<std::string>* gLog = nullptr;

class Logged : public TWinControl {
public:
    Logged(TComponent* owner, const char* name) : TWinControl(owner), FName(name) {}
    ~Logged() override
    {
        if (gLog)
            gLog->push_back("free " + FName);
    }

private:
    std::string FName;
};

class ControlTree : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        gLog = &log;
    }
    void TearDown() override
    {
        TWclTest::TearDown();
        gLog = nullptr;
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(ControlTree, ParentAndWidgetsFollowEachOther)
{
    auto* panel = new Logged(Form, "panel");
    panel->SetParent(Form);
    auto* child = new Logged(Form, "child");
    child->SetParent(panel);
    EXPECT_EQ(Form->ControlCount(), 1);
    EXPECT_EQ(panel->Controls(0), child);
    EXPECT_EQ(child->Widget()->parentWidget(), panel->Widget());
    EXPECT_TRUE(child->Showing());
    EXPECT_TRUE(child->Widget()->isVisible());
    child->Hide();
    EXPECT_FALSE(child->Widget()->isVisible());
    EXPECT_FALSE(child->Showing());
    child->Show();
    // Reparenting moves the child from panel's list to the form's, after panel, and moves its
    // widget with it.
    child->SetParent(Form);
    EXPECT_EQ(panel->ControlCount(), 0);
    EXPECT_EQ(Form->ControlCount(), 2);
    EXPECT_EQ(child->Widget()->parentWidget(), Form->Widget());
    // A control cannot be its own parent, and a bad index such as 5 throws rather than giving
    // null.
    EXPECT_THROW(panel->SetParent(panel), EInvalidOperation);
    EXPECT_THROW(panel->Controls(5), EListError);
}

TEST_F(ControlTree, DestroyingAParentDestroysItsChildrenOnce)
{
    auto* panel = new Logged(Form, "panel");
    panel->SetParent(Form);
    auto* a = new Logged(Form, "a");
    a->SetParent(panel);
    // b has no owner, so only its parent can free it.
    auto* b = new Logged(nullptr, "b"); // not owned by anyone
    b->SetParent(panel);
    QPointer<QWidget> aWidget = a->Widget();
    int formComponents = Form->ComponentCount();
    delete panel;
    // The parent's destructor runs first and then frees its children from the last added back: b
    // before a.
    EXPECT_EQ(log, (std::vector<std::string>{"free panel", "free b", "free a"}));
    EXPECT_TRUE(aWidget.isNull());
    // The children left their owner as they went.
    EXPECT_EQ(Form->ComponentCount(), formComponents - 2);
    EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(ControlTree, OwnerFreesItsControlsAndTheirWidgets)
{
    auto* owner = new TComponent(nullptr);
    auto* c = new Logged(owner, "c");
    c->SetParent(Form);
    QPointer<QWidget> w = c->Widget();
    // Freeing the owner frees c even though its parent is the form, and c leaves the form's list.
    delete owner;
    EXPECT_EQ(log, (std::vector<std::string>{"free c"}));
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(ControlTree, AControlFreedByItsOwnEventHandlerIsSafe)
{
    auto* c = new TMessageProbe(Form);
    c->SetParent(Form);
    c->SetBounds(0, 0, 50, 50);
    QPointer<QWidget> w = c->Widget();
    int mouseUps = 0;
    // The handler frees the control during its own click, so the mouse-up that would follow must
    // not reach it, as the zero count checks.
    c->OnClick = [&](TObject* Sender) { delete static_cast<TControl*>(Sender); };
    c->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++mouseUps; };
    MouseClick(c, TPoint(5, 5));
    EXPECT_EQ(mouseUps, 0);
    EXPECT_EQ(Form->ControlCount(), 0);
    // The widget is gone only after events are processed, so its deletion waits until the handler
    // has returned.
    ProcessEvents();
    EXPECT_TRUE(w.isNull());
}

TEST_F(ControlTree, BringToFrontChangesTheOrder)
{
    auto* a = new TWinControl(Form);
    a->SetParent(Form);
    auto* b = new TWinControl(Form);
    b->SetParent(Form);
    // Later indexes are nearer the front: BringToFront moves a to the last index and SendToBack
    // moves it to index 0.
    a->BringToFront();
    EXPECT_EQ(Form->Controls(1), a);
    a->SendToBack();
    EXPECT_EQ(Form->Controls(0), a);
}
