/*
 * Checks the check box wrapper over a QCheckBox: the fixture records the Checked state each time
 * OnClick fires, so the tests see how often the handler runs and which state it sees.
 */
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TCheckBox.h"

#include <QCheckBox>

#include <vector>

class TCheckBoxTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Box = new TCheckBox(Form);
        Box->SetParent(Form);
        Box->SetBounds(10, 10, 120, 17);
        Box->SetCaption(QStringLiteral("Read-only"));
        Box->OnClick = [this](TObject* Sender) {
            EXPECT_EQ(Sender, Box);
            Clicks.push_back(Box->Checked());
        };
    }
    QCheckBox* Widget() const { return static_cast<QCheckBox*>(Box->Widget()); }

    TCheckBox* Box = nullptr;
    std::vector<bool> Clicks;
};

TEST_F(TCheckBoxTest, SettingCheckedFiresOnClickOnAChangeOnly)
{
    // Setting the same value twice fires only once, and the handler already sees the new state.
    Box->SetChecked(true);
    Box->SetChecked(true);
    Box->SetChecked(false);
    EXPECT_EQ(Clicks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Widget()->isChecked());
    Box->SetChecked(true);
    EXPECT_TRUE(Widget()->isChecked());
    EXPECT_EQ(Widget()->text(), QStringLiteral("Read-only"));
}

TEST_F(TCheckBoxTest, AClickAndSpaceToggleAndFireOnce)
{
    // (6, 8) lies on the box; the click and Space each toggle it and fire once.
    MouseClick(Box, TPoint(6, 8));
    EXPECT_TRUE(Box->Checked());
    EXPECT_EQ(Clicks, (std::vector<bool>{true}));
    Box->SetFocus();
    KeyClick(Box, Qt::Key_Space);
    EXPECT_FALSE(Box->Checked());
    EXPECT_EQ(Clicks, (std::vector<bool>{true, false}));
}

TEST_F(TCheckBoxTest, AnErrorOfTheHandlerReachesTheCodeThatSetChecked)
{
    Box->OnClick = [](TObject*) { throw EInvalidOperation(QStringLiteral("refused")); };
    // The handler's exception leaves SetChecked, and the new state stays set.
    EXPECT_THROW(Box->SetChecked(true), EInvalidOperation);
    EXPECT_TRUE(Box->Checked());
}
