/*
 * Tests the search prompt form through the TAppFormTest fixture. One test pins its layout and
 * properties; the others show it modally with Run, whose callback works the form while it is on
 * screen. Each then compares Run's value with the modal result its closing button should give and
 * reads the state the form keeps.
 */
#include "AppFormTest.h"

#include "app/USearch.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"

using SearchForm = TAppFormTest<TFrmSearch>;

TEST_F(SearchForm, ABorderlessSkyBluePanelHoldsThePrompt)
{
    EXPECT_EQ(Frm->Name(), QStringLiteral("FrmSearch"));
    EXPECT_EQ(Frm->BorderStyle(), bsNone);
    EXPECT_EQ(Frm->ClientWidth(), 456);
    EXPECT_EQ(Frm->ClientHeight(), 116);
    EXPECT_EQ(Frm->Position(), poOwnerFormCenter);
    EXPECT_EQ(Frm->Font()->Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Frm->Panel1->BoundsRect(), TRect(0, 0, 456, 116));
    EXPECT_EQ(Frm->Panel1->Color(), clSkyBlue);
    EXPECT_EQ(Frm->Panel1->BevelWidth(), 2);
    for (TLabel* label : {Frm->LSearch, Frm->LColumn}) {
        EXPECT_EQ(label->Alignment(), taCenter);
        EXPECT_TRUE(label->Font()->Style().Contains(fsBold));
        EXPECT_EQ(label->Font()->Color(), clBlack);
        // Each label fills the panel inside both bevels: with a bevel width of 2, that is 4 pixels
        // less than the panel's client width.
        EXPECT_EQ(label->Width(), Frm->Panel1->ClientWidth() - 2 * Frm->Panel1->BevelWidth());
    }
    EXPECT_EQ(Frm->LSearch->Height(), 17);
    EXPECT_LT(Frm->LSearch->Top(), Frm->LColumn->Top());
    EXPECT_EQ(Frm->EdSearch->Color(), clSkyBlue);
    EXPECT_EQ(Frm->EdSearch->MaxLength(), 254);
    EXPECT_EQ(Frm->EdSearch->Left(), 9);
    EXPECT_EQ(Frm->EdSearch->Top(), 43);
    EXPECT_EQ(Frm->EdSearch->Width(), 434);
    EXPECT_EQ(Frm->BOK->BoundsRect(), TRect(9, 77, 106, 102));
    EXPECT_EQ(Frm->BCancel->BoundsRect(), TRect(346, 77, 443, 102));
    EXPECT_EQ(Frm->CBSubDir->Left(), 171);
    EXPECT_EQ(Frm->CBSubDir->Top(), 81);
    EXPECT_EQ(Frm->BOK->Caption(), QStringLiteral("OK"));
    // Neither button answers Enter or Escape, which the test further down relies on when those
    // keys leave the prompt open.
    EXPECT_FALSE(Frm->BOK->Default());
    EXPECT_FALSE(Frm->BCancel->Cancel());
}

TEST_F(SearchForm, ShowingSetsTheCaptionsAndFocusesTheEdit)
{
    // The captions are cleared first, so the checks inside Run can only pass if showing the form
    // sets them again.
    Frm->BCancel->SetCaption(QString());
    Frm->CBSubDir->SetCaption(QString());
    bool focused = false;
    EXPECT_EQ(Run([&] {
                  // Focus is read while the form is still shown, because it no longer holds once
                  // the form closes.
                  focused = Frm->EdSearch->Focused();
                  EXPECT_EQ(Frm->BCancel->Caption(), QStringLiteral("Cancel"));
                  EXPECT_EQ(Frm->CBSubDir->Caption(), QStringLiteral("Include subdirectories"));
                  TypeText(Frm->EdSearch, QStringLiteral("*.txt"));
                  MouseClick(Frm->BOK, TPoint(5, 5));
              }),
              mrOk);
    EXPECT_TRUE(focused);
    EXPECT_EQ(Frm->EdSearch->Text(), QStringLiteral("*.txt"));
}

TEST_F(SearchForm, EnterAndEscapeDoNotEndThePromptButtonsDo)
{
    EXPECT_EQ(Run([&] {
                  KeyClick(Frm->EdSearch, Qt::Key_Return);
                  KeyClick(Frm->EdSearch, Qt::Key_Escape);
                  EXPECT_TRUE(Frm->Visible());
                  // The box is ticked before Cancel, and the check after Run shows that Cancel
                  // leaves it ticked.
                  MouseClick(Frm->CBSubDir, TPoint(5, 5));
                  MouseClick(Frm->BCancel, TPoint(5, 5));
              }),
              mrCancel);
    EXPECT_TRUE(Frm->CBSubDir->Checked());
}

TEST_F(SearchForm, TheEditTakesAtMost254Characters)
{
    // Setting 300 characters leaves 254, the limit checked in the layout test.
    Frm->EdSearch->SetText(QString(300, u'x'));
    EXPECT_EQ(Frm->EdSearch->Text().size(), 254);
}
