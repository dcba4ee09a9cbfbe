/*
 * Tests a bare properties dialog made by the form fixture, without running the Properties command.
 * They cover its fixed layout, its dirty state, and what Cancel and OK do when nothing is to be
 * written. Dirty state is the IsApply flag together with an enabled Apply button. Setting any box
 * marks the dialog dirty, and showing the dialog clears that.
 */
#include "AppFormTest.h"

#include "app/USFTPProperties.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TImage.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TPanel.h"

using PropertiesDialog = TAppFormTest<TFrmSFTPProperties>;

TEST_F(PropertiesDialog, PanelsStackFromTheMemoDownToTheButtons)
{
    EXPECT_EQ(Frm->Name(), QStringLiteral("FrmSFTPProperties"));
    EXPECT_EQ(Frm->BorderStyle(), bsDialog);
    // The client height of 301 is split from the bottom as buttons 31, attributes 30, dates 60 and
    // memo 180.
    EXPECT_EQ(Frm->ClientWidth(), 359);
    EXPECT_EQ(Frm->ClientHeight(), 301);
    EXPECT_EQ(Frm->Position(), poOwnerFormCenter);
    EXPECT_EQ(Frm->Font()->Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Frm->PanelButtons->BoundsRect(), TRect(0, 270, 359, 301));
    EXPECT_EQ(Frm->PanelAttributes->BoundsRect(), TRect(0, 240, 359, 270));
    EXPECT_EQ(Frm->PanelDates->BoundsRect(), TRect(0, 180, 359, 240));
    EXPECT_EQ(Frm->MemoSize->BoundsRect(), TRect(0, 0, 359, 180));
    EXPECT_TRUE(Frm->MemoSize->ReadOnly());
    // Buttons left to right, packed against the right edge.
    EXPECT_LT(Frm->BOK->Left(), Frm->BCancel->Left());
    EXPECT_LT(Frm->BCancel->Left(), Frm->BApply->Left());
    for (TButton* b : {Frm->BOK, Frm->BCancel, Frm->BApply}) {
        EXPECT_EQ(b->Width(), 75);
        // None of the three buttons is marked Default or Cancel.
        EXPECT_FALSE(b->Default());
        EXPECT_FALSE(b->Cancel());
    }
    // Apply's right edge must lie within 10 pixels of the client's right edge: its left plus 75
    // must exceed 349.
    EXPECT_GT(Frm->BApply->Left() + 75, 359 - 10);
    // Boxes left to right.
    EXPECT_LT(Frm->faArchive->Left(), Frm->faReadOnly->Left());
    EXPECT_LT(Frm->faReadOnly->Left(), Frm->faHidden->Left());
    EXPECT_LT(Frm->faHidden->Left(), Frm->faSystem->Left());
    EXPECT_EQ(Frm->ImageIcon->BoundsRect(), TRect(306, 10, 354, 51));
    EXPECT_EQ(Frm->LCreated->Left(), 75);
    EXPECT_EQ(Frm->LModified->Top(), 22);
    EXPECT_EQ(Frm->LAccessed->Top(), 40);
    // With several items the two panels go and the memo takes their room.
    Frm->PanelDates->SetVisible(false);
    Frm->PanelAttributes->SetVisible(false);
    // The memo grows from 180 to 270, taking the 60 and 30 of the hidden panels.
    EXPECT_EQ(Frm->MemoSize->BoundsRect(), TRect(0, 0, 359, 270));
}

TEST_F(PropertiesDialog, OpensCleanWhateverFillingTickedAndAnyBoxClickMakesItDirty)
{
    // Ticking while filling runs the click handler.
    Frm->faReadOnly->SetChecked(true);
    // Before the dialog is shown, setting a box from code already marks it dirty.
    EXPECT_TRUE(Frm->IsApply);
    EXPECT_TRUE(Frm->BApply->Enabled());
    ShowAndActivate(Frm);
    EXPECT_FALSE(Frm->IsApply);
    EXPECT_FALSE(Frm->BApply->Enabled());
    EXPECT_TRUE(Frm->faReadOnly->Checked());
    EXPECT_EQ(Frm->faSystem->Caption(), QStringLiteral("System"));
    EXPECT_EQ(Frm->faReadOnly->Caption(), QStringLiteral("Read-only"));
    for (TCheckBox* box : {Frm->faArchive, Frm->faReadOnly, Frm->faHidden, Frm->faSystem}) {
        SCOPED_TRACE(box->Name().toStdString());
        // Hiding and showing again before each box gives a clean dialog to click.
        Frm->Hide();
        ShowAndActivate(Frm);
        ASSERT_FALSE(Frm->BApply->Enabled());
        bool before = box->Checked();
        MouseClick(box, TPoint(5, 5));
        EXPECT_NE(box->Checked(), before) << box->Name().toStdString();
        EXPECT_TRUE(Frm->IsApply) << box->Name().toStdString();
        EXPECT_TRUE(Frm->BApply->Enabled()) << box->Name().toStdString();
        // Clicked back, it stays dirty.
        MouseClick(box, TPoint(5, 5));
        // Dirtiness is not compared with the original ticks, so undoing a click does not disable
        // Apply.
        EXPECT_TRUE(Frm->BApply->Enabled());
        if (HasFailure())
            return;
    }
}

TEST_F(PropertiesDialog, CancelHidesTheDialogAndKeepsIt)
{
    ShowAndActivate(Frm);
    MouseClick(Frm->BCancel, TPoint(5, 5));
    ProcessEvents();
    EXPECT_FALSE(Frm->Visible());
    // Cancel only hides the dialog. It stays owned by the main form.
    EXPECT_EQ(Frm->Owner(), Form);
}

TEST_F(PropertiesDialog, OkOfACleanDialogOnlyCloses)
{
    // Nothing is written, so the missing item raises nothing either.
    Frm->FocusedView = 1;
    // Pane 1 is the one whose changes are written, and the path does not exist. A clean OK must
    // still close without raising an error.
    Frm->FileAndPathIme = QStringLiteral("/nonexistent/tessaral/item");
    ShowAndActivate(Frm);
    MouseClick(Frm->BOK, TPoint(5, 5));
    ProcessEvents();
    EXPECT_FALSE(Frm->Visible());
}
