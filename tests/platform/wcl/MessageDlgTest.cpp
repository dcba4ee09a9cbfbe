/*
 * Tests MessageDlg and ShowMessage through the box they show. Before each blocking call, a test
 * arranges either a handler for the next dialog or an answer by button text. It then checks the
 * modal result, the title, the icon, the text or the row of buttons. Case tables run in one loop:
 * SCOPED_TRACE names the case, and HasFailure stops the loop at the first failing case.
 */
#include "NextWindow.h"
#include "support/WclTest.h"

#include "platform/wcl/MessageDlg.h"
#include "platform/wcl/TApplication.h"

#include <QMessageBox>
#include <QTest>

namespace {

// A set with Cancel but no OK. It is shared by the click, Enter, Escape and close tests.
const TMsgDlgButtons question{mbYes, mbNo, mbCancel, mbYesToAll};

// Button texts are joined with '|' and keep their '&' markers, so mnemonics are part of what is
// compared.
QString Texts(const std::vector<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (QAbstractButton* b : buttons)
        texts << b->text();
    return texts.join(u'|');
}

struct ClickCase {
    const char* Button;
    TModalResult Expected;
};

} // namespace

class MessageDlgTest : public TWclTest {};

TEST_F(MessageDlgTest, ReturnsWhatTheClickedButtonMeans)
{
    const ClickCase cases[] = {
        {"Yes", mrYes}, {"No", mrNo}, {"Cancel", mrCancel}, {"Yes to All", mrYesToAll},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.Button);
        // The answer record is read below for Answered, Title and Text. The default button mbNo
        // passed to MessageDlg does not change which button the click chooses.
        auto answer = AnswerNextDialog(QString::fromUtf8(c.Button));
        EXPECT_EQ(MessageDlg(QStringLiteral("Replace?"), mtWarning, question, 0, mbNo), c.Expected) << c.Button;
        EXPECT_TRUE(answer->Answered) << c.Button;
        EXPECT_EQ(answer->Title, QStringLiteral("Warning"));
        EXPECT_EQ(answer->Text, QStringLiteral("Replace?"));
        if (HasFailure())
            return;
    }
}

TEST_F(MessageDlgTest, ButtonsStandInTheirOrderWithTheirTexts)
{
    QString texts;
    OnNextDialog([&](QWidget* dialog) {
        texts = Texts(ButtonsInRow(dialog));
        dialog->close();
    });
    // The set is given in reverse order, yet the expected row runs Yes, No, OK, Cancel and so on.
    // The displayed order therefore does not depend on how the set is written. Only OK and Cancel
    // carry no mnemonic.
    MessageDlg(QStringLiteral("All"), mtInformation,
               {mbClose, mbYesToAll, mbNoToAll, mbAll, mbIgnore, mbRetry, mbAbort, mbCancel, mbOK, mbNo, mbYes}, 0);
    EXPECT_EQ(texts, QStringLiteral("&Yes|&No|OK|Cancel|&Abort|&Retry|&Ignore|&All|N&o to All|Yes to &All|&Close"));
}

TEST_F(MessageDlgTest, TitlesAndIconsFollowTheType)
{
    struct TypeCase {
        TMsgDlgType Type;
        QString Title;
        QMessageBox::Icon Icon;
    };
    // Only mtCustom takes its title from the application title. The other types have fixed titles.
    Application->SetTitle(QStringLiteral("Tessaral"));
    const TypeCase cases[] = {
        {mtWarning, QStringLiteral("Warning"), QMessageBox::Warning},
        {mtError, QStringLiteral("Error"), QMessageBox::Critical},
        {mtInformation, QStringLiteral("Information"), QMessageBox::Information},
        {mtConfirmation, QStringLiteral("Confirm"), QMessageBox::Question},
        {mtCustom, QStringLiteral("Tessaral"), QMessageBox::NoIcon},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.Title.toStdString());
        QString title;
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        auto answer = OnNextDialog([&](QWidget* dialog) {
            title = dialog->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                shown = box->icon();
            // With only OK in the row, clicking the first button is clicking OK, which answers
            // mrOk.
            ButtonsInRow(dialog).front()->click();
        });
        EXPECT_EQ(MessageDlg(QStringLiteral("x"), c.Type, {mbOK}, 0), mrOk);
        EXPECT_EQ(title, c.Title);
        EXPECT_EQ(shown, c.Icon);
        if (HasFailure())
            return;
    }
}

TEST_F(MessageDlgTest, EnterPicksTheDefaultButton)
{
    struct DefaultCase {
        TMsgDlgButtons Buttons;
        bool GiveDefault;
        TMsgDlgBtn Default;
        TModalResult Expected;
    };
    // Given a default, Enter picks it. Without one, {Yes, No} gives Yes, {OK, Cancel} gives OK,
    // and {Abort, Retry, Ignore} gives Retry rather than the first button. The mbOK in the
    // no-default rows is never passed.
    const DefaultCase cases[] = {
        {question, true, mbNo, mrNo},
        {{mbYes, mbNo}, true, mbNo, mrNo},
        {{mbYes, mbNo}, false, mbOK, mrYes},
        {{mbOK, mbCancel}, false, mbOK, mrOk},
        {{mbAbort, mbRetry, mbIgnore}, false, mbOK, mrRetry},
    };
    for (const DefaultCase& c : cases) {
        // The index of the case, found by pointer difference from the start of the table.
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        OnNextDialog([](QWidget* dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); });
        TModalResult result = c.GiveDefault ? MessageDlg(QStringLiteral("?"), mtWarning, c.Buttons, 0, c.Default)
                                            : MessageDlg(QStringLiteral("?"), mtWarning, c.Buttons, 0);
        EXPECT_EQ(result, c.Expected);
        if (HasFailure())
            return;
    }
}

TEST_F(MessageDlgTest, EscapeClicksCancelElseNoElseOk)
{
    struct EscapeCase {
        TMsgDlgButtons Buttons;
        TModalResult Expected;
    };
    // Escape chooses Cancel if it is present, even though mbNo is the default; otherwise No,
    // otherwise OK.
    const EscapeCase cases[] = {
        {question, mrCancel},
        {{mbYes, mbNo}, mrNo},
        {{mbOK}, mrOk},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        // Under load the box can be up before a button has the focus; the key then goes to the box.
        OnNextDialog([](QWidget* dialog) {
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(MessageDlg(QStringLiteral("?"), mtWarning, c.Buttons, 0, mbNo), c.Expected);
        if (HasFailure())
            return;
    }
}

TEST_F(MessageDlgTest, ABoxClosedWithoutAButtonAnswersCancel)
{
    for (TMsgDlgButtons buttons : {TMsgDlgButtons{mbYes, mbNo}, question, TMsgDlgButtons{mbOK}}) {
        // The trace label is picked from the set: OK marks the third set, and Cancel marks
        // question.
        SCOPED_TRACE(buttons.Contains(mbOK) ? "OK" : buttons.Contains(mbCancel) ? "Yes, No, Cancel, Yes to All" : "Yes, No");
        auto closed = OnNextDialog([](QWidget* dialog) { dialog->close(); });
        // Closing the box answers mrCancel even for {Yes, No} and {OK}, which have no Cancel
        // button.
        EXPECT_EQ(MessageDlg(QStringLiteral("?"), mtWarning, buttons, 0, mbNo), mrCancel);
        EXPECT_TRUE(*closed);
        if (HasFailure())
            return;
    }
}

TEST_F(MessageDlgTest, HelpLeavesTheBoxOpen)
{
    OnNextDialog([](QWidget* dialog) {
        std::vector<QAbstractButton*> buttons = ButtonsInRow(dialog);
        for (QAbstractButton* b : buttons)
            if (b->text() == QStringLiteral("&Help"))
                b->click();
        // A click on Help does not close the box. The later click on OK still gives mrOk.
        EXPECT_TRUE(dialog->isVisible());
        for (QAbstractButton* b : buttons)
            if (b->text() == QStringLiteral("OK"))
                b->click();
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("?"), mtInformation, {mbOK, mbHelp}, 0), mrOk);
}

TEST_F(MessageDlgTest, EveryLineBreakShowsAsOne)
{
    auto answer = AnswerNextDialog(QStringLiteral("Yes"));
    // Each of "\n\r", "\r\n", "\n" and "\r" becomes a single "\n". For example, "a\n\rb" shows as
    // "a\nb", while "\n\n" stays two breaks.
    MessageDlg(QStringLiteral("a\n\rb\r\nc\nd\re\n\nf"), mtWarning, {mbYes, mbNo}, 0, mbNo);
    EXPECT_EQ(answer->Text, QStringLiteral("a\nb\nc\nd\ne\n\nf"));
}

TEST_F(MessageDlgTest, ShowMessageHasTheApplicationTitleAndOkAlone)
{
    Application->SetTitle(QStringLiteral("Tessaral"));
    // ShowMessage shows the application title, and its row of buttons is OK alone.
    auto answer = AnswerNextDialog(QStringLiteral("OK"));
    ShowMessage(QStringLiteral("Done"));
    EXPECT_TRUE(answer->Answered);
    EXPECT_EQ(answer->Title, QStringLiteral("Tessaral"));
    EXPECT_EQ(answer->Text, QStringLiteral("Done"));
    EXPECT_EQ(answer->Buttons, QStringLiteral("OK"));
}
