/*
 * Tests of the list's file commands: New directory (F7), Rename (F2), Refresh (F5) and Open (F4).
 * Before pressing the key, each test arms an answer for the name prompt or the message box; the
 * prompt is answered by typing into it as a user would. A marker file made behind the list's back
 * before a command shows, by whether it appears as a row, if the list was read again. The checks
 * cover the disk, the rows, the selection, which pane FocusedView names, and what the desktop
 * launcher received.
 */
#include "MainWindowTest.h"
#include "support/DialogAnswers.h"
#include "SelectedRows.h"
#include "platform/wcl/NextWindow.h"

#include "app/NewNameForm.h"
#include "app/USFTP.h"
#include "platform/db/DatabasePassword.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TreeListView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include "support/TemporaryFolder.h"
#include "support/BoundedWait.h"
#include <QTest>

namespace {

// What the name prompt showed before it was answered.
struct TPromptSeen {
    // Set only when the handler ran, so a prompt that never appeared leaves it false.
    bool Shown = false;
    QString Caption;
    QString Question;
    QString Name;
};

class FileCommands : public TMainWindowTest {
protected:
    // Once the name prompt is up, notes what it shows, replaces its text
    // with Text by typing and clicks Button ("OK" or "Cancel").
    std::shared_ptr<TPromptSeen> AnswerPrompt(const QString& Text, const QString& Button)
    {
        // The handler runs later, once the prompt is up, so what it sees is passed back through
        // this shared pointer.
        auto seen = std::make_shared<TPromptSeen>();
        OnNextDialog([seen, Text, Button](QWidget* dialog) {
            // The dialog must be the new-name form; otherwise the handler stops before it touches
            // anything.
            ASSERT_TRUE(fmNewName);
            ASSERT_EQ(dialog, fmNewName->Widget());
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, WaitLimitMs));
            seen->Shown = true;
            seen->Caption = fmNewName->Caption();
            seen->Question = fmNewName->lbCaption->Caption();
            seen->Name = fmNewName->edNewName->Text();
            EXPECT_TRUE(fmNewName->edNewName->Focused());
            // Ctrl+A and then Delete clear the prefilled name, so that Text replaces it instead of
            // being added to it.
            KeyClick(fmNewName->edNewName, Qt::Key_A, Qt::ControlModifier);
            KeyClick(fmNewName->edNewName, Qt::Key_Delete);
            TypeText(fmNewName->edNewName, Text);
            // Any button text other than "OK" clicks Cancel.
            MouseClick(Button == QStringLiteral("OK") ? fmNewName->btOk : fmNewName->btCancel, TPoint(5, 5));
        });
        return seen;
    }
    // Answers the next message box (not the prompt) with OK.
    static std::shared_ptr<TDialogAnswer> AnswerNextBox()
    {
        auto answer = std::make_shared<TDialogAnswer>();
        // Waits for a message box, not the prompt, to become the active modal window.
        OnNextWindow([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                     [answer](QWidget* dialog) {
                         auto* box = static_cast<QMessageBox*>(dialog);
                         answer->Title = box->windowTitle();
                         answer->Text = box->text();
                         QAbstractButton* ok = nullptr;
                         for (QAbstractButton* b : ButtonsInRow(box)) {
                             const QString text = b->text().remove(u'&');
                             // Builds Buttons as the button texts joined with "|", with mnemonics
                             // removed; a box with only OK gives "OK".
                             answer->Buttons += (answer->Buttons.isEmpty() ? QString() : QStringLiteral("|")) + text;
                             if (text == QStringLiteral("OK"))
                                 ok = b;
                         }
                         // A box without an OK button fails here and is left unanswered.
                         ASSERT_TRUE(ok);
                         answer->Answered = true;
                         ok->click();
                     });
        return answer;
    }
    void Press(Qt::Key Key)
    {
        KeyClick(List(), Key);
        // Processing events lets the command's dialogs and relisting finish before the checks.
        ProcessEvents();
    }
};

} // namespace

TEST_F(FileCommands, MakeDirCreatesTheTrimmedNameAndSelectsItsRow)
{
    FocusList();
    // Leading blanks, the tab and the trailing blanks are trimmed, so "  \tnew folder  " becomes
    // "new folder".
    auto seen = AnswerPrompt(QStringLiteral("  \tnew folder  "), QStringLiteral("OK"));
    Press(Qt::Key_F7);
    EXPECT_TRUE(seen->Shown);
    EXPECT_EQ(seen->Caption, QStringLiteral("New directory"));
    EXPECT_EQ(seen->Question, QStringLiteral("New directory"));
    EXPECT_EQ(seen->Name, QString());
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("new folder"))).isDir());
    EXPECT_EQ(SelectedRowNames(List()), QStringList{"new folder"});
    // The prompt is gone with the command.
    EXPECT_EQ(fmNewName, nullptr);
}

TEST_F(FileCommands, MakeDirWithTheNameOfAFolderOrNoNameOnlyListsAgain)
{
    MakeFolder(QStringLiteral("docs"));
    MakeFile(QStringLiteral("docs/inside.txt"));
    ListDir();
    FocusList();
    struct Case {
        QString Typed;
        QStringList Selected;
    };
    // The name of an existing folder only selects that folder's row; blanks or an empty name
    // select nothing. In every case the list is only read again.
    const Case cases[] = {{"docs", {"docs"}}, {"   ", {}}, {"", {}}};
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.Typed.toStdString() + "\"");
        // A file made behind the list's back shows the list was read again.
        const QString marker = QStringLiteral("added %1").arg(++added);
        MakeFile(marker);
        AnswerPrompt(c.Typed, QStringLiteral("OK"));
        Press(Qt::Key_F7);
        EXPECT_TRUE(RowNames().contains(marker)) << c.Typed.toStdString();
        EXPECT_EQ(SelectedRowNames(List()), c.Selected) << c.Typed.toStdString();
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("docs/inside.txt"))));
    // No folder was made besides "docs", and its content is untouched.
    EXPECT_EQ(QDir(DirPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"docs"});
}

TEST_F(FileCommands, MakeDirThatCannotCreateTheFolderReportsItAndDoesNotListAgain)
{
    MakeFile(QStringLiteral("taken"));
    ListDir();
    FocusList();
    // "taken" is an existing file and "missing" does not exist, so making either folder fails with
    // a box, and the list is not read again.
    for (const QString& name : {QStringLiteral("taken"), QStringLiteral("missing/child")}) {
        SCOPED_TRACE(name.toStdString());
        // Each name gets its own marker, built from the name's length: "late 5" and "late 13".
        MakeFile(QStringLiteral("late ") + QString::number(name.size()));
        AnswerPrompt(name, QStringLiteral("OK"));
        auto error = AnswerNextBox();
        Press(Qt::Key_F7);
        ProcessEvents();
        EXPECT_TRUE(error->Answered) << name.toStdString();
        EXPECT_FALSE(error->Text.isEmpty());
        EXPECT_FALSE(RowNames().contains(QStringLiteral("late ") + QString::number(name.size())));
        EXPECT_EQ(fmNewName, nullptr);
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("taken"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("missing"))));
}

TEST_F(FileCommands, MakeDirCancelledDoesNothing)
{
    FocusList();
    MakeFile(QStringLiteral("late"));
    AnswerPrompt(QStringLiteral("never"), QStringLiteral("Cancel"));
    Press(Qt::Key_F7);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("never"))));
    EXPECT_FALSE(RowNames().contains(QStringLiteral("late")));
}

TEST_F(FileCommands, MakeDirAndRefreshClaimThePaneNumber)
{
    // Running either action directly with FocusedView 0 sets it to 1, the list's pane.
    Form->FocusedView = 0;
    AnswerPrompt(QStringLiteral("made"), QStringLiteral("OK"));
    Form->AcMakeDir->Execute();
    ProcessEvents();
    EXPECT_EQ(Form->FocusedView, 1);
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("made"))).isDir());

    Form->FocusedView = 0;
    MakeFile(QStringLiteral("late"));
    Form->AcRefresh->Execute();
    ProcessEvents();
    EXPECT_EQ(Form->FocusedView, 1);
    EXPECT_TRUE(RowNames().contains(QStringLiteral("late")));
}

TEST_F(FileCommands, RefreshListsNewEntriesAndSelectsNone)
{
    MakeFile(QStringLiteral("a.txt"));
    ListDir();
    FocusList(Row(QStringLiteral("a.txt")));
    ASSERT_EQ(SelectedRowNames(List()), QStringList{"a.txt"});
    MakeFile(QStringLiteral("b.txt"));
    Press(Qt::Key_F5);
    EXPECT_TRUE(RowNames().contains(QStringLiteral("b.txt")));
    // Refresh shows b.txt and clears the selection that a.txt had.
    EXPECT_TRUE(SelectedRowNames(List()).isEmpty());
}

TEST_F(FileCommands, RenameGivesTheRowItsTrimmedNewNameAndSelectsIt)
{
    QFile file(MakeFile(QStringLiteral("a.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("content");
    file.close();
    MakeFile(QStringLiteral("other.txt"));
    ListDir();
    FocusList(Row(QStringLiteral("a.txt")));
    auto seen = AnswerPrompt(QStringLiteral(" renamed.txt "), QStringLiteral("OK"));
    Press(Qt::Key_F2);
    EXPECT_TRUE(seen->Shown);
    EXPECT_EQ(seen->Caption, QStringLiteral("Rename"));
    // The question quotes the old name, and the prompt starts filled with it.
    EXPECT_EQ(seen->Question, QStringLiteral("Rename \"a.txt\" to"));
    EXPECT_EQ(seen->Name, QStringLiteral("a.txt"));
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("a.txt"))));
    QFile renamed(PathOf(QStringLiteral("renamed.txt")));
    ASSERT_TRUE(renamed.open(QIODevice::ReadOnly));
    EXPECT_EQ(renamed.readAll(), QByteArray("content"));
    EXPECT_FALSE(RowNames().contains(QStringLiteral("a.txt")));
    EXPECT_EQ(SelectedRowNames(List()), QStringList{"renamed.txt"});
    EXPECT_EQ(fmNewName, nullptr);
}

TEST_F(FileCommands, RenameRefusesANameAnyRowHasIgnoringCase)
{
    MakeFile(QStringLiteral("a.txt"));
    MakeFile(QStringLiteral("b.txt"));
    MakeFolder(QStringLiteral("sub"));
    ListDir(QStringLiteral("sub"));
    ListDir();
    // Names that match a row except for case, and "..", are refused with a notice; the marker
    // stays out of the rows because the list is not read again.
    for (const QString& name : {QStringLiteral("A.TXT"), QStringLiteral("B.txt"), QStringLiteral("SUB"), QStringLiteral("..")}) {
        SCOPED_TRACE(name.toStdString());
        FocusList(Row(QStringLiteral("a.txt")));
        MakeFile(QStringLiteral("late"));
        AnswerPrompt(name, QStringLiteral("OK"));
        auto notice = AnswerNextBox();
        Press(Qt::Key_F2);
        ProcessEvents();
        EXPECT_TRUE(notice->Answered) << name.toStdString();
        EXPECT_EQ(notice->Text, QStringLiteral("File or Directory with this name already exist!"));
        EXPECT_EQ(notice->Title, QStringLiteral("Information"));
        EXPECT_EQ(notice->Buttons, QStringLiteral("OK"));
        EXPECT_FALSE(RowNames().contains(QStringLiteral("late")));
        // Removes the marker so the next case starts without it.
        QFile::remove(PathOf(QStringLiteral("late")));
        if (HasFailure())
            return;
    }
    EXPECT_EQ(QDir(DirPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"a.txt", "b.txt", "sub"}));
}

TEST_F(FileCommands, RenameToTheSameOrNoNameOrCancelledDoesNothing)
{
    MakeFile(QStringLiteral("a.txt"));
    ListDir();
    struct Case {
        QString Typed;
        QString Button;
    };
    // The same name, the same name with blanks that trim away, an empty name, or Cancel: none of
    // them renames the file or reads the list again.
    const Case cases[] = {{"a.txt", "OK"}, {"  a.txt ", "OK"}, {"", "OK"}, {"b.txt", "Cancel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.Typed.toStdString() + "\", " + c.Button.toStdString());
        FocusList(Row(QStringLiteral("a.txt")));
        MakeFile(QStringLiteral("late"));
        auto seen = AnswerPrompt(c.Typed, c.Button);
        Press(Qt::Key_F2);
        EXPECT_TRUE(seen->Shown);
        EXPECT_FALSE(RowNames().contains(QStringLiteral("late"))) << c.Typed.toStdString();
        EXPECT_EQ(SelectedRowNames(List()), QStringList{"a.txt"});
        QFile::remove(PathOf(QStringLiteral("late")));
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("a.txt"))));
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("b.txt"))));
}

TEST_F(FileCommands, RenameNeedsOneRowOtherThanTheParentRow)
{
    MakeFile(QStringLiteral("a.txt"));
    MakeFile(QStringLiteral("b.txt"));
    MakeFolder(QStringLiteral("sub"));
    ListDir(QStringLiteral("sub"));
    // With only ".." focused, Rename shows the selection message and no prompt follows.
    FocusList(Row(QStringLiteral("..")));
    auto answer = AnswerNextDialog(QStringLiteral("OK"));
    Press(Qt::Key_F2);
    EXPECT_TRUE(answer->Answered);
    // The selection check's hint; no prompt follows.
    EXPECT_FALSE(answer->Text.isEmpty());
    EXPECT_EQ(fmNewName, nullptr);
}

TEST_F(FileCommands, RenameAndOpenDoNothingBeforeTheListHadTheFocus)
{
    MakeFile(QStringLiteral("a.txt"));
    ListDir();
    Form->FocusedView = 0;
    // Any dialog would fail the test, so the actions must return without asking anything.
    TNoDialogGuard noDialog;
    // With a row selected Rename would ask for the name, with none Open
    // would refuse the selection: either shows a dialog.
    Row(QStringLiteral("a.txt"))->SetSelected(true);
    Form->AcRename->Execute();
    Row(QStringLiteral("a.txt"))->SetSelected(false);
    Form->ActionOpenFile->Execute();
    ProcessEvents();
    // Neither action claimed the pane, unlike New directory and Refresh.
    EXPECT_EQ(Form->FocusedView, 0);
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("a.txt"))));
}

TEST_F(FileCommands, OpenHandsTheRowsFullPathToTheDesktopLauncher)
{
    // Records what Open hands to the launcher and the environment it hands over.
    TRecordingLauncher launcher;
    MakeFolder(QStringLiteral("my folder"));
    ListDir();
    FocusList(Row(QStringLiteral("my folder")));
    const QStringList before = RowNames();
    Press(Qt::Key_F4);
    EXPECT_EQ(launcher.Opened(), PathOf(QStringLiteral("my folder")));
    // Open changes neither the rows nor the selection.
    EXPECT_EQ(RowNames(), before);
    EXPECT_EQ(SelectedRowNames(List()), QStringList{"my folder"});
}

TEST_F(FileCommands, OpenKeepsTheDatabasePasswordFromTheLaunchedProgram)
{
    TRecordingLauncher launcher;
    struct TVariable {
        QByteArray Name;
        // Sets an environment variable for the test's scope and unsets it when the scope ends.
        TVariable(const QByteArray& name, const QByteArray& value) : Name(name) { qputenv(Name, value); }
        ~TVariable() { qunsetenv(Name); }
    } password("TESSARAL_DB_PASSWORD", "Geheimnis4242"), other("TESSARAL_OPEN_TEST", "kept");
    MakeFile(QStringLiteral("notes.txt"));
    ListDir();
    FocusList(Row(QStringLiteral("notes.txt")));
    Press(Qt::Key_F4);
    EXPECT_EQ(launcher.Opened(), PathOf(QStringLiteral("notes.txt")));
    // The password variable is reported "<unset>" for the launched program, while other variables
    // reach it unchanged.
    EXPECT_EQ(launcher.Environment("TESSARAL_DB_PASSWORD"), QStringLiteral("<unset>"));
    EXPECT_EQ(launcher.Environment("TESSARAL_OPEN_TEST"), QStringLiteral("kept"));
    // Only the launched program goes without it.
    EXPECT_EQ(DatabasePassword(), QStringLiteral("Geheimnis4242"));
}

TEST_F(FileCommands, RenameToAPathMovesTheEntryAndAFailedMoveIsOnlySeenInTheList)
{
    struct Case {
        QString Typed;
        QString Lands; // where the entry is afterwards, relative to the folder
        QStringList Selected;
    };
    const Case cases[] = {
        {"sub/a.txt", "sub/a.txt", {}},              // into an existing folder: gone from the list
        {"missing/a.txt", "a.txt", {}},              // the move fails: the old name stays
        {"taken.txt", "a.txt", {"taken.txt"}},       // made behind the list's back: never replaced
    };
    MakeFolder(QStringLiteral("sub"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        MakeFile(QStringLiteral("a.txt"));
        MakeFile(QStringLiteral("old"));
        ListDir();
        // taken.txt is written after the listing, so no row has its name and only the disk shows
        // that the name is taken.
        QFile taken(MakeFile(QStringLiteral("taken.txt")));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("keep me");
        taken.close();
        FocusList(Row(QStringLiteral("a.txt")));
        // No box follows the prompt: a failed move is not reported.
        AnswerPrompt(c.Typed, QStringLiteral("OK"));
        Press(Qt::Key_F2);
        // Lands is where the entry is expected afterwards: the new path if the move worked, a.txt
        // if it did not.
        EXPECT_TRUE(QFile::exists(PathOf(c.Lands))) << c.Typed.toStdString();
        EXPECT_EQ(RowNames().contains(QStringLiteral("a.txt")), c.Lands == QStringLiteral("a.txt"));
        EXPECT_TRUE(RowNames().contains(QStringLiteral("taken.txt"))) << "the list was read again";
        EXPECT_EQ(SelectedRowNames(List()), c.Selected) << c.Typed.toStdString();
        ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
        EXPECT_EQ(taken.readAll(), QByteArray("keep me"));
        taken.close();
        // Removes what the case left so the next case starts from a fresh a.txt.
        QFile::remove(PathOf(c.Lands));
        QFile::remove(PathOf(QStringLiteral("taken.txt")));
        if (HasFailure())
            return;
    }
}

// A name that begins or ends with blanks is offered as it is; confirmed
// unchanged (what was typed is trimmed) it leaves the entry alone, and a new
// name moves that entry, not its sibling without the blanks.
TEST_F(FileCommands, RenameTakesANameWithBlanksAsItself)
{
    // The sizes 1 to 4 tell afterwards which file ended up under which name.
    MakeFile(QStringLiteral(" lead"), 1);
    MakeFile(QStringLiteral("tail\t"), 2);
    MakeFile(QStringLiteral("data "), 3);
    MakeFile(QStringLiteral("data"), 4);
    ListDir();
    const auto entries = [this] { return QDir(DirPath()).entryList(QDir::Files, QDir::Name); };
    for (const QString& name : {QStringLiteral(" lead"), QStringLiteral("tail\t")}) {
        SCOPED_TRACE(name.toStdString());
        FocusList(Row(name));
        auto seen = AnswerPrompt(name, QStringLiteral("OK"));
        Press(Qt::Key_F2);
        EXPECT_TRUE(seen->Shown);
        EXPECT_EQ(seen->Name, name);
        EXPECT_EQ(seen->Question, QStringLiteral("Rename \"%1\" to").arg(name));
        if (HasFailure())
            return;
    }
    // Confirming each name unchanged renamed nothing.
    EXPECT_EQ(entries(), (QStringList{" lead", "data", "data ", "tail\t"}));

    FocusList(Row(QStringLiteral("data ")));
    AnswerPrompt(QStringLiteral("moved"), QStringLiteral("OK"));
    Press(Qt::Key_F2);
    EXPECT_EQ(entries(), (QStringList{" lead", "data", "moved", "tail\t"}));
    // The 3 bytes show that "data " moved, and its sibling "data" stayed.
    EXPECT_EQ(QFileInfo(PathOf(QStringLiteral("moved"))).size(), 3);
    EXPECT_EQ(SelectedRowNames(List()), QStringList{"moved"});
}
