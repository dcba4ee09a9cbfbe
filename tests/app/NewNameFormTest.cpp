#include "support/WclTest.h"

#include "app/NewNameForm.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class NewNameForm : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Prompt = new TfmNewName(Form);
        Prompt->AfterConstruction();
    }
    // Runs the prompt modally with Answer acting on it once it is up.
    TModalResult Run(std::function<void()> Answer)
    {
        QTimer::singleShot(0, [this, Answer] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(Prompt->Widget()));
            Answer();
        });
        return Prompt->ShowModal();
    }
    TfmNewName* Prompt = nullptr;
};

} // namespace

TEST_F(NewNameForm, LaidOutAsAQuestionAnEditAndTwoButtons)
{
    EXPECT_EQ(Prompt->Name(), QStringLiteral("fmNewName"));
    EXPECT_EQ(Prompt->ClientWidth(), 284);
    EXPECT_EQ(Prompt->ClientHeight(), 104);
    EXPECT_EQ(Prompt->Position(), poOwnerFormCenter);
    EXPECT_EQ(Prompt->Font()->Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(Prompt->lbCaption->Left(), 16);
    EXPECT_EQ(Prompt->lbCaption->Top(), 16);
    EXPECT_EQ(Prompt->edNewName->Left(), 16);
    EXPECT_EQ(Prompt->edNewName->Top(), 40);
    EXPECT_EQ(Prompt->edNewName->Width(), 257);
    EXPECT_EQ(Prompt->btOk->BoundsRect(), TRect(16, 72, 139, 97));
    EXPECT_EQ(Prompt->btCancel->BoundsRect(), TRect(152, 72, 275, 97));
    EXPECT_EQ(Prompt->btOk->Caption(), QStringLiteral("&OK"));
    EXPECT_EQ(Prompt->btCancel->Caption(), QStringLiteral("Cancel"));
    EXPECT_TRUE(Prompt->btOk->Default());
    EXPECT_FALSE(Prompt->btCancel->Cancel());
}

TEST_F(NewNameForm, TheEditHasTheFocusAndEnterConfirms)
{
    Prompt->edNewName->SetText(QStringLiteral("old"));
    bool focused = false;
    EXPECT_EQ(Run([&] {
                  focused = Prompt->edNewName->Focused();
                  KeyClick(Prompt->edNewName, Qt::Key_End);
                  TypeText(Prompt->edNewName, QStringLiteral("er"));
                  KeyClick(Prompt->edNewName, Qt::Key_Return);
              }),
              mrOk);
    EXPECT_TRUE(focused);
    EXPECT_EQ(Prompt->edNewName->Text(), QStringLiteral("older"));
    EXPECT_FALSE(Prompt->Visible());
}

TEST_F(NewNameForm, ButtonsAndTheWindowFrameEndThePrompt)
{
    EXPECT_EQ(Run([&] { MouseClick(Prompt->btOk, TPoint(5, 5)); }), mrOk);
    EXPECT_EQ(Run([&] { MouseClick(Prompt->btCancel, TPoint(5, 5)); }), mrCancel);
    EXPECT_EQ(Run([&] { Prompt->Widget()->close(); }), mrCancel);
    // No key is bound to Cancel: Escape leaves the prompt up.
    EXPECT_EQ(Run([&] {
                  KeyClick(Prompt->edNewName, Qt::Key_Escape);
                  EXPECT_TRUE(Prompt->Visible());
                  MouseClick(Prompt->btCancel, TPoint(5, 5));
              }),
              mrCancel);
}
