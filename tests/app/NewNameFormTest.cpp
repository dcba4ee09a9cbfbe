/*
 * Checks the new-name prompt through the shared form fixture: first its layout and captions
 * against fixed numbers, then how typing, Enter, the two buttons, the window frame and Escape end
 * it or leave it up. Each call to Run gets a lambda that acts on the shown form, and Run's result
 * is compared with mrOk or mrCancel.
 */
#include "AppFormTest.h"

#include "app/NewNameForm.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"

using NewNameForm = TAppFormTest<TfmNewName>;

TEST_F(NewNameForm, LaidOutAsAQuestionAnEditAndTwoButtons)
{
    EXPECT_EQ(Frm->Name(), QStringLiteral("fmNewName"));
    EXPECT_EQ(Frm->ClientWidth(), 284);
    EXPECT_EQ(Frm->ClientHeight(), 104);
    EXPECT_EQ(Frm->Position(), poOwnerFormCenter);
    EXPECT_EQ(Frm->Font()->Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(Frm->lbCaption->Left(), 16);
    EXPECT_EQ(Frm->lbCaption->Top(), 16);
    EXPECT_EQ(Frm->edNewName->Left(), 16);
    EXPECT_EQ(Frm->edNewName->Top(), 40);
    EXPECT_EQ(Frm->edNewName->Width(), 257);
    // Both buttons sit on one row and are 123 wide and 25 high (139 - 16 and 97 - 72), 13 apart
    // (152 - 139), with Cancel's right edge at 275 inside the client width of 284.
    EXPECT_EQ(Frm->btOk->BoundsRect(), TRect(16, 72, 139, 97));
    EXPECT_EQ(Frm->btCancel->BoundsRect(), TRect(152, 72, 275, 97));
    EXPECT_EQ(Frm->btOk->Caption(), QStringLiteral("&OK"));
    EXPECT_EQ(Frm->btCancel->Caption(), QStringLiteral("Cancel"));
    EXPECT_TRUE(Frm->btOk->Default());
    // Cancel is false, so no key is tied to the Cancel button; the Escape step of the last test
    // relies on this.
    EXPECT_FALSE(Frm->btCancel->Cancel());
}

TEST_F(NewNameForm, TheEditHasTheFocusAndEnterConfirms)
{
    Frm->edNewName->SetText(QStringLiteral("old"));
    bool focused = false;
    EXPECT_EQ(Run([&] {
                  // Read inside the lambda while the prompt is up, because once Run returns the
                  // form is hidden.
                  focused = Frm->edNewName->Focused();
                  KeyClick(Frm->edNewName, Qt::Key_End);
                  TypeText(Frm->edNewName, QStringLiteral("er"));
                  KeyClick(Frm->edNewName, Qt::Key_Return);
              }),
              mrOk);
    EXPECT_TRUE(focused);
    // End puts the caret after "old", so the typed "er" is appended and gives "older".
    EXPECT_EQ(Frm->edNewName->Text(), QStringLiteral("older"));
    EXPECT_FALSE(Frm->Visible());
}

TEST_F(NewNameForm, ButtonsAndTheWindowFrameEndThePrompt)
{
    EXPECT_EQ(Run([&] { MouseClick(Frm->btOk, TPoint(5, 5)); }), mrOk);
    EXPECT_EQ(Run([&] { MouseClick(Frm->btCancel, TPoint(5, 5)); }), mrCancel);
    // Closing the window through its frame counts as Cancel, the same result as the Cancel button.
    EXPECT_EQ(Run([&] { Frm->Widget()->close(); }), mrCancel);
    // No key is bound to Cancel: Escape leaves the prompt up.
    EXPECT_EQ(Run([&] {
                  KeyClick(Frm->edNewName, Qt::Key_Escape);
                  EXPECT_TRUE(Frm->Visible());
                  MouseClick(Frm->btCancel, TPoint(5, 5));
              }),
              mrCancel);
}
