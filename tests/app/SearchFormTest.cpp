#include "support/WclTest.h"

#include "app/USearch.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class SearchForm : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Prompt = new TFrmSearch(Form);
        Prompt->AfterConstruction();
    }
    TModalResult Run(std::function<void()> Answer)
    {
        QTimer::singleShot(0, [this, Answer] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(Prompt->Widget()));
            Answer();
        });
        return Prompt->ShowModal();
    }
    TFrmSearch* Prompt = nullptr;
};

} // namespace

TEST_F(SearchForm, ABorderlessSkyBluePanelHoldsThePrompt)
{
    EXPECT_EQ(Prompt->Name(), QStringLiteral("FrmSearch"));
    EXPECT_EQ(Prompt->BorderStyle(), bsNone);
    EXPECT_EQ(Prompt->ClientWidth(), 456);
    EXPECT_EQ(Prompt->ClientHeight(), 116);
    EXPECT_EQ(Prompt->Position(), poOwnerFormCenter);
    EXPECT_EQ(Prompt->Font()->Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Prompt->Panel1->BoundsRect(), TRect(0, 0, 456, 116));
    EXPECT_EQ(Prompt->Panel1->Color(), clSkyBlue);
    EXPECT_EQ(Prompt->Panel1->BevelWidth(), 2);
    for (TLabel* label : {Prompt->LSearch, Prompt->LColumn}) {
        EXPECT_EQ(label->Alignment(), taCenter);
        EXPECT_TRUE(label->Font()->Style().Contains(fsBold));
        EXPECT_EQ(label->Font()->Color(), clBlack);
        EXPECT_EQ(label->Width(), Prompt->Panel1->ClientWidth() - 2 * Prompt->Panel1->BevelWidth());
    }
    EXPECT_EQ(Prompt->LSearch->Height(), 17);
    EXPECT_LT(Prompt->LSearch->Top(), Prompt->LColumn->Top());
    EXPECT_EQ(Prompt->EdSearch->Color(), clSkyBlue);
    EXPECT_EQ(Prompt->EdSearch->MaxLength(), 254);
    EXPECT_EQ(Prompt->EdSearch->Left(), 9);
    EXPECT_EQ(Prompt->EdSearch->Top(), 43);
    EXPECT_EQ(Prompt->EdSearch->Width(), 434);
    EXPECT_EQ(Prompt->BOK->BoundsRect(), TRect(9, 77, 106, 102));
    EXPECT_EQ(Prompt->BCancel->BoundsRect(), TRect(346, 77, 443, 102));
    EXPECT_EQ(Prompt->CBSubDir->Left(), 171);
    EXPECT_EQ(Prompt->CBSubDir->Top(), 81);
    EXPECT_EQ(Prompt->BOK->Caption(), QStringLiteral("OK"));
    EXPECT_FALSE(Prompt->BOK->Default());
    EXPECT_FALSE(Prompt->BCancel->Cancel());
}

TEST_F(SearchForm, ShowingSetsTheCaptionsAndFocusesTheEdit)
{
    Prompt->BCancel->SetCaption(QString());
    Prompt->CBSubDir->SetCaption(QString());
    bool focused = false;
    EXPECT_EQ(Run([&] {
                  focused = Prompt->EdSearch->Focused();
                  EXPECT_EQ(Prompt->BCancel->Caption(), QStringLiteral("Cancel"));
                  EXPECT_EQ(Prompt->CBSubDir->Caption(), QStringLiteral("Include subdirectories"));
                  TypeText(Prompt->EdSearch, QStringLiteral("*.txt"));
                  MouseClick(Prompt->BOK, TPoint(5, 5));
              }),
              mrOk);
    EXPECT_TRUE(focused);
    EXPECT_EQ(Prompt->EdSearch->Text(), QStringLiteral("*.txt"));
}

TEST_F(SearchForm, EnterAndEscapeDoNotEndThePromptButtonsDo)
{
    EXPECT_EQ(Run([&] {
                  KeyClick(Prompt->EdSearch, Qt::Key_Return);
                  KeyClick(Prompt->EdSearch, Qt::Key_Escape);
                  EXPECT_TRUE(Prompt->Visible());
                  MouseClick(Prompt->CBSubDir, TPoint(5, 5));
                  MouseClick(Prompt->BCancel, TPoint(5, 5));
              }),
              mrCancel);
    EXPECT_TRUE(Prompt->CBSubDir->Checked());
}

TEST_F(SearchForm, TheEditTakesAtMost254Characters)
{
    Prompt->EdSearch->SetText(QString(300, u'x'));
    EXPECT_EQ(Prompt->EdSearch->Text().size(), 254);
}
