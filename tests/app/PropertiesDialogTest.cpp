#include "support/WclTest.h"

#include "app/USFTPProperties.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TImage.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TPanel.h"

namespace {

class PropertiesDialog : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Dialog = new TFrmSFTPProperties(Form);
        Dialog->AfterConstruction();
    }
    TFrmSFTPProperties* Dialog = nullptr;
};

} // namespace

TEST_F(PropertiesDialog, PanelsStackFromTheMemoDownToTheButtons)
{
    EXPECT_EQ(Dialog->Name(), QStringLiteral("FrmSFTPProperties"));
    EXPECT_EQ(Dialog->BorderStyle(), bsDialog);
    EXPECT_EQ(Dialog->ClientWidth(), 359);
    EXPECT_EQ(Dialog->ClientHeight(), 301);
    EXPECT_EQ(Dialog->Position(), poOwnerFormCenter);
    EXPECT_EQ(Dialog->Font()->Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Dialog->PanelButtons->BoundsRect(), TRect(0, 270, 359, 301));
    EXPECT_EQ(Dialog->PanelAttributes->BoundsRect(), TRect(0, 240, 359, 270));
    EXPECT_EQ(Dialog->PanelDates->BoundsRect(), TRect(0, 180, 359, 240));
    EXPECT_EQ(Dialog->MemoSize->BoundsRect(), TRect(0, 0, 359, 180));
    EXPECT_TRUE(Dialog->MemoSize->ReadOnly());
    // Buttons left to right, packed against the right edge.
    EXPECT_LT(Dialog->BOK->Left(), Dialog->BCancel->Left());
    EXPECT_LT(Dialog->BCancel->Left(), Dialog->BApply->Left());
    for (TButton* b : {Dialog->BOK, Dialog->BCancel, Dialog->BApply}) {
        EXPECT_EQ(b->Width(), 75);
        EXPECT_FALSE(b->Default());
        EXPECT_FALSE(b->Cancel());
    }
    EXPECT_GT(Dialog->BApply->Left() + 75, 359 - 10);
    // Boxes left to right.
    EXPECT_LT(Dialog->faArchive->Left(), Dialog->faReadOnly->Left());
    EXPECT_LT(Dialog->faReadOnly->Left(), Dialog->faHidden->Left());
    EXPECT_LT(Dialog->faHidden->Left(), Dialog->faSystem->Left());
    EXPECT_EQ(Dialog->ImageIcon->BoundsRect(), TRect(306, 10, 354, 51));
    EXPECT_EQ(Dialog->LCreated->Left(), 75);
    EXPECT_EQ(Dialog->LModified->Top(), 22);
    EXPECT_EQ(Dialog->LAccessed->Top(), 40);
    // With several items the two panels go and the memo takes their room.
    Dialog->PanelDates->SetVisible(false);
    Dialog->PanelAttributes->SetVisible(false);
    EXPECT_EQ(Dialog->MemoSize->BoundsRect(), TRect(0, 0, 359, 270));
}

TEST_F(PropertiesDialog, OpensCleanWhateverFillingTickedAndAnyBoxClickMakesItDirty)
{
    // Ticking while filling runs the click handler.
    Dialog->faReadOnly->SetChecked(true);
    EXPECT_TRUE(Dialog->IsApply);
    EXPECT_TRUE(Dialog->BApply->Enabled());
    ShowAndActivate(Dialog);
    EXPECT_FALSE(Dialog->IsApply);
    EXPECT_FALSE(Dialog->BApply->Enabled());
    EXPECT_TRUE(Dialog->faReadOnly->Checked());
    EXPECT_EQ(Dialog->faSystem->Caption(), QStringLiteral("System"));
    EXPECT_EQ(Dialog->faReadOnly->Caption(), QStringLiteral("Read-only"));
    for (TCheckBox* box : {Dialog->faArchive, Dialog->faReadOnly, Dialog->faHidden, Dialog->faSystem}) {
        Dialog->Hide();
        ShowAndActivate(Dialog);
        ASSERT_FALSE(Dialog->BApply->Enabled());
        bool before = box->Checked();
        MouseClick(box, TPoint(5, 5));
        EXPECT_NE(box->Checked(), before) << box->Name().toStdString();
        EXPECT_TRUE(Dialog->IsApply) << box->Name().toStdString();
        EXPECT_TRUE(Dialog->BApply->Enabled()) << box->Name().toStdString();
        // Clicked back, it stays dirty.
        MouseClick(box, TPoint(5, 5));
        EXPECT_TRUE(Dialog->BApply->Enabled());
    }
}

TEST_F(PropertiesDialog, CancelHidesTheDialogAndKeepsIt)
{
    ShowAndActivate(Dialog);
    MouseClick(Dialog->BCancel, TPoint(5, 5));
    ProcessEvents();
    EXPECT_FALSE(Dialog->Visible());
    EXPECT_EQ(Dialog->Owner(), Form);
}

TEST_F(PropertiesDialog, OkOfACleanDialogOnlyCloses)
{
    // Nothing is written, so the missing item raises nothing either.
    Dialog->FocusedView = 1;
    Dialog->FileAndPathIme = QStringLiteral("/nonexistent/tessaral/item");
    ShowAndActivate(Dialog);
    MouseClick(Dialog->BOK, TPoint(5, 5));
    ProcessEvents();
    EXPECT_FALSE(Dialog->Visible());
}
