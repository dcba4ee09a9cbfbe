#include "support/WclTest.h"

#include "platform/wcl/TButton.h"

#include <QPushButton>

#include <vector>

namespace {

// Two buttons and a plain control that can hold the focus.
class Button : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Other = new TWinControl(Form);
        Other->SetBounds(10, 10, 50, 20);
        Other->SetTabStop(true);
        Other->SetParent(Form);
        Ok = add(QStringLiteral("&OK"), 100, mrOk);
        Cancel = add(QStringLiteral("Cancel"), 200, mrCancel);
    }
    TButton* add(const QString& caption, int32_t left, int32_t modalResult)
    {
        auto* b = new TButton(Form);
        b->SetBounds(left, 50, 75, 25);
        b->SetCaption(caption);
        b->SetModalResult(modalResult);
        b->SetParent(Form);
        b->OnClick = [this](TObject* Sender) {
            // The form has its modal result before the button's handler runs.
            Clicks.push_back({Sender, Form->ModalResult()});
        };
        return b;
    }

    struct Click {
        TObject* Sender;
        int32_t ModalResult;
        bool operator==(const Click&) const = default;
    };
    TWinControl* Other = nullptr;
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
    std::vector<Click> Clicks;
};

} // namespace

TEST_F(Button, ShowsItsCaptionAndStartsAtTheDefaultSize)
{
    TButton b(nullptr);
    EXPECT_EQ(b.Width(), 75);
    EXPECT_EQ(b.Height(), 25);
    EXPECT_TRUE(b.TabStop());
    EXPECT_EQ(static_cast<QPushButton*>(Ok->Widget())->text(), QStringLiteral("&OK"));
    Ok->SetCaption(QStringLiteral("Go"));
    EXPECT_EQ(static_cast<QPushButton*>(Ok->Widget())->text(), QStringLiteral("Go"));
}

TEST_F(Button, AClickSetsTheModalResultThenFiresOnClick)
{
    MouseClick(Ok, TPoint(30, 12));
    EXPECT_EQ(Clicks, (std::vector<Click>{{Ok, mrOk}}));
    // A press that is released outside the button is no click.
    MousePress(Cancel, TPoint(30, 12));
    MouseRelease(Cancel, TPoint(30, 80));
    EXPECT_EQ(Clicks.size(), 1u);
    // Space clicks the focused button.
    Cancel->SetFocus();
    KeyClick(Cancel, Qt::Key_Space);
    EXPECT_EQ(Clicks, (std::vector<Click>{{Ok, mrOk}, {Cancel, mrCancel}}));
}

TEST_F(Button, EnterClicksTheDefaultButtonAndEscTheCancelButton)
{
    Ok->SetDefault(true);
    Cancel->SetCancel(true);
    Other->SetFocus();
    KeyClick(Other, Qt::Key_Return);
    KeyClick(Other, Qt::Key_Escape);
    // With a modifier the keys are not the dialog's.
    KeyClick(Other, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Clicks, (std::vector<Click>{{Ok, mrOk}, {Cancel, mrCancel}}));

    // Enter on another button clicks that one instead of the default one.
    Clicks.clear();
    Cancel->SetFocus();
    KeyClick(Cancel, Qt::Key_Return);
    EXPECT_EQ(Clicks, (std::vector<Click>{{Cancel, mrCancel}}));

    // Without a default button Enter on a plain control clicks nothing.
    Clicks.clear();
    Ok->SetDefault(false);
    Other->SetFocus();
    KeyClick(Other, Qt::Key_Return);
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(Button, ADisabledDefaultButtonIgnoresEnter)
{
    Ok->SetDefault(true);
    Ok->SetEnabled(false);
    Other->SetFocus();
    KeyClick(Other, Qt::Key_Return);
    MouseClick(Ok, TPoint(30, 12));
    EXPECT_TRUE(Clicks.empty());
}
