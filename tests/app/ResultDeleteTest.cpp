/*
 * Tests the result window's Delete command against real files in the temporary folder. Rows are
 * added as a search adds them and selected, and the command runs with scripted dialog answers.
 * Each test then checks which files are gone from disk, which rows remain in the result list, and
 * whether the main window's list was read again. The cases cover asking from the lowest row
 * upward, Yes to All, Cancel and Stop part way through, folders with their contents, links to
 * folders, hard links, bookmarks mode and the pane-focus precondition.
 */
#include "ResultTest.h"

#include "HardLinkedFile.h"
#include "MessagePasses.h"
#include "support/DialogAnswers.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TPanel.h"
#include "support/WclTest.h"
#include "treelist/TreeListView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "support/TemporaryFolder.h"
#include <memory>

namespace {

// What the boxes of a run said, in order.
QStringList TextsOf(const TDialogRun& Run)
{
    QStringList texts;
    // Only boxes that were actually shown and answered count, so scripted answers left over after
    // a Cancel or Stop add nothing.
    for (const auto& answer : Run.Answers)
        if (answer->Answered)
            texts << answer->Text;
    return texts;
}

class ResultDeleteTest : public ResultWindowTest {
protected:
    // Files f1 ... fN in the temporary folder, listed in the main window,
    // each a result row, all selected.
    void FilesSelected(int Count)
    {
        // Files are made and the main window lists them before the rows go in, so Listed can later
        // tell whether that list was read again; FilesSelected(3) gives rows f1, f2 and f3.
        for (int i = 1; i <= Count; ++i)
            MakeFile(QStringLiteral("f%1").arg(i));
        ListDir();
        for (int i = 1; i <= Count; ++i)
            AddRow(QStringLiteral("f%1").arg(i), Root(), 0);
        FrmResult->AcSelectAllExecute(nullptr);
    }
    QString Question(const QString& Name) const
    {
        return QStringLiteral("Do you really want to delete the %1?").arg(Name);
    }
    // Whether the main window's list still shows the row (it is not listed
    // again until the batch ends normally).
    bool Listed(const QString& Name) const { return Row(Name) != nullptr; }
    TTreeListView* View() const { return FrmResult->TreeListViewResult; }
    // Clicks Stop as soon as the working panel shows, which is when the
    // batch next lets messages through.
    void ClickStopOnceThePanelShows()
    {
        // The hook stops itself before clicking, so one showing of the panel leads to one click of
        // Stop.
        Stopper = std::make_unique<TMessagePasses>([this] {
            if (FrmResult && FrmResult->PanelProperties->Visible()) {
                Stopper->Stop();
                MouseClick(FrmResult->BStopProperties, TPoint(10, 10));
            }
        });
    }

    std::unique_ptr<TMessagePasses> Stopper;
};

TEST_F(ResultDeleteTest, AsksFromTheLowerRowUpAndDeletesOnYes)
{
    // Rows are asked about from f3 up to f1, so Yes, No, Yes deletes f3, keeps f2 and deletes f1;
    // the kept row stays selected.
    FilesSelected(3);
    auto run = AnswerDialogs({"Yes", "No", "Yes"});
    FrmResult->AcDeleteExecute(nullptr);
    EXPECT_EQ(TextsOf(*run), (QStringList{Question("f3"), Question("f2"), Question("f1")}));
    EXPECT_FALSE(Exists("f1"));
    EXPECT_TRUE(Exists("f2"));
    EXPECT_FALSE(Exists("f3"));
    EXPECT_EQ(Names(), QStringList{"f2"});
    EXPECT_EQ(View()->selCount(), 1);
    EXPECT_FALSE(FrmResult->PanelProperties->Visible());
    // The main pane was listed again.
    EXPECT_EQ(RowNames(), (QStringList{"..", "f2"}));
}

TEST_F(ResultDeleteTest, QuestionIsAWarningWithNoAsDefault)
{
    FilesSelected(1);
    // The test reads the chosen answer back through OverwriteAnswer.
    auto answer = AnswerNextDialog(QStringLiteral("No"));
    FrmResult->AcDeleteExecute(nullptr);
    EXPECT_EQ(answer->Title, QStringLiteral("Warning"));
    EXPECT_EQ(answer->Buttons, QStringLiteral("Yes|No|Cancel|Yes to All"));
    EXPECT_EQ(OverwriteAnswer, mrNo);
    EXPECT_TRUE(Exists("f1"));
}

TEST_F(ResultDeleteTest, YesToAllAtTheFirstQuestionDeletesTheRestWithoutAsking)
{
    // With f2 deselected, the rows f1, f3 and f4 remain chosen; only f4, the lowest, is asked
    // about, and Yes to All takes f3 and f1 without a box.
    FilesSelected(4);
    // f2 is not selected and stays.
    FrmResult->TreeListViewResult->Items()->FindItemWithText("f2")->SetSelected(false);
    auto run = AnswerDialogs({"Yes to All"});
    FrmResult->AcDeleteExecute(nullptr);
    EXPECT_EQ(TextsOf(*run), QStringList{Question("f4")});
    EXPECT_EQ(Names(), QStringList{"f2"});
    EXPECT_TRUE(Exists("f2"));
    EXPECT_FALSE(Exists("f1"));
    EXPECT_EQ(RowNames(), (QStringList{"..", "f2"}));
}

TEST_F(ResultDeleteTest, CancelAtTheThirdOfFiveKeepsTheRestAndDoesNotListAgain)
{
    // The answers run f5 Yes, f4 Yes, f3 Cancel: f5 and f4 go, while f3 and the rows above it stay
    // and keep their selection.
    FilesSelected(5);
    auto run = AnswerDialogs({"Yes", "Yes", "Cancel"});
    FrmResult->AcDeleteExecute(nullptr);
    EXPECT_EQ(run->Answered(), 3);
    EXPECT_FALSE(Exists("f5"));
    EXPECT_FALSE(Exists("f4"));
    EXPECT_TRUE(Exists("f3"));
    EXPECT_EQ(Names(), (QStringList{"f1", "f2", "f3"}));
    EXPECT_EQ(View()->selCount(), 3);
    for (int32_t i = 0; i < RowCount(); ++i)
        EXPECT_TRUE(ResultRow(i)->Selected());
    EXPECT_FALSE(FrmResult->PanelProperties->Visible());
    // Not listed again: the main list still shows the deleted files.
    EXPECT_TRUE(Listed("f5"));
    EXPECT_TRUE(Listed("f4"));
}

TEST_F(ResultDeleteTest, StopEndsTheBatchAndTheNextDeleteRunsAsUsual)
{
    FilesSelected(3);
    // The window is shown so that the working panel can become visible, which is the moment
    // ClickStopOnceThePanelShows waits for.
    ShowAndActivate(FrmResult);
    auto run = AnswerDialogs({"Yes"});
    ClickStopOnceThePanelShows();
    FrmResult->AcDeleteExecute(nullptr);
    // Stop came after the first Yes: f3 is gone, f2 and f1 were never asked about, and
    // StopOperation is still set after the command returns.
    EXPECT_EQ(run->Answered(), 1);
    EXPECT_TRUE(StopOperation);
    EXPECT_FALSE(FrmResult->PanelProperties->Visible());
    EXPECT_FALSE(Exists("f3"));
    EXPECT_TRUE(Exists("f2"));
    EXPECT_EQ(Names(), (QStringList{"f1", "f2"}));
    EXPECT_TRUE(Listed("f3"));

    // The second run starts with the flag left from the first, yet it asks about both rows and
    // empties the list.
    auto again = AnswerDialogs({"Yes", "Yes"});
    FrmResult->AcDeleteExecute(nullptr);
    EXPECT_EQ(TextsOf(*again), (QStringList{Question("f2"), Question("f1")}));
    EXPECT_EQ(RowCount(), 0);
    EXPECT_FALSE(Exists("f1"));
    EXPECT_EQ(RowNames(), QStringList{".."});
    FrmResult->Hide();
}

TEST_F(ResultDeleteTest, FolderGoesWithEverythingInIt)
{
    // The folder holds a nested file, a read-only file and a hidden one, and a single Yes for the
    // kind 1 row removes all of it.
    MakeFile("tree/sub/deep.txt", 5);
    MakeFile("tree/locked.txt", 5, faReadOnly);
    MakeFile("tree/.hidden", 5);
    MakeFile("keep.txt");
    AddRow("tree", Root(), 1);
    FrmResult->AcSelectAllExecute(nullptr);
    auto run = AnswerDialogs({"Yes"});
    FrmResult->AcDeleteExecute(nullptr);
    EXPECT_EQ(TextsOf(*run), QStringList{Question("tree")});
    EXPECT_FALSE(Exists("tree"));
    EXPECT_TRUE(Exists("keep.txt"));
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(RowNames(), (QStringList{"..", "keep.txt"}));
}

TEST_F(ResultDeleteTest, AFolderRowThatIsALinkGoesAloneAndItsTargetKeepsEverything)
{
    TTemporaryFolder outside;
    ASSERT_TRUE(outside.isValid());
    QFile keep(outside.path() + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    FileSetAttr(outside.path(), faReadOnly);
    ASSERT_TRUE(QFile::link(outside.path(), Root() + QStringLiteral("link")));
    AddRow("link", Root(), 1);
    FrmResult->AcSelectAllExecute(nullptr);
    auto run = AnswerDialogs({"Yes"});

    FrmResult->AcDeleteExecute(nullptr);

    EXPECT_EQ(TextsOf(*run), QStringList{Question("link")});
    EXPECT_FALSE(QFileInfo(Root() + QStringLiteral("link")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.path() + QStringLiteral("/keep.txt")));
    EXPECT_TRUE(FileGetAttr(outside.path()) & faReadOnly);
    FileSetAttr(outside.path(), 0);
}

TEST_F(ResultDeleteTest, StopWhileAFolderIsEmptiedEndsItPartWay)
{
    // Twenty files give Stop room to land part way through; other is listed above zbig, so zbig is
    // asked about first.
    for (int i = 0; i < 20; ++i)
        MakeFile(QStringLiteral("zbig/f%1").arg(i));
    MakeFolder("other");
    ListDir();
    AddRow("other", Root(), 1);
    AddRow("zbig", Root(), 1);
    FrmResult->AcSelectAllExecute(nullptr);
    ShowAndActivate(FrmResult);
    auto run = AnswerDialogs({"Yes"});
    ClickStopOnceThePanelShows();
    FrmResult->AcDeleteExecute(nullptr);
    EXPECT_EQ(TextsOf(*run), QStringList{Question("zbig")});
    // Ended after the entry in progress: the folder stays with the rest.
    EXPECT_TRUE(Exists("zbig"));
    // More than ten of the twenty files left shows that the emptying ended early rather than near
    // its end.
    EXPECT_GT(QDir(PathOf("zbig")).entryList(QDir::Files).size(), 10);
    EXPECT_TRUE(Exists("other"));
    // The row went all the same; the other was not asked about.
    EXPECT_EQ(Names(), QStringList{"other"});
    EXPECT_TRUE(Listed("zbig"));
    FrmResult->Hide();
}

TEST_F(ResultDeleteTest, TheDelKeyDeletesWhateverTheModifiers)
{
    // With two files, the first press meets two questions and No keeps both; the second press is
    // ended by Cancel at its first question.
    FilesSelected(2);
    ShowAndActivate(FrmResult);
    auto run = AnswerDialogs({"No", "No"});
    KeyClick(View(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(run->Answered(), 2);
    auto second = AnswerDialogs({"Cancel"});
    KeyClick(View(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(second->Answered(), 1);
    EXPECT_TRUE(Exists("f1"));
    FrmResult->Hide();
}

TEST_F(ResultDeleteTest, BookmarksGoToTheirOwnRemovalAndNeverToTheDisk)
{
    FilesSelected(1);
    // TYPESEARCH 2 is the bookmarks mode, whose question differs from the file one; No leaves both
    // the file and the row.
    FrmResult->TYPESEARCH = 2;
    auto answer = AnswerNextDialog(QStringLiteral("No"));
    FrmResult->AcDeleteExecute(nullptr);
    EXPECT_EQ(answer->Text, QStringLiteral("Are you sure?"));
    EXPECT_TRUE(Exists("f1"));
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(ResultDeleteTest, NothingHappensBeforeTheMainListHadTheFocus)
{
    FilesSelected(1);
    // With pane 0 focused, Delete must show no box, and the preset mrYes must come back as 0 while
    // the file and row stay.
    Form->FocusedView = 0;
    TNoDialogGuard guard;
    OverwriteAnswer = mrYes;
    FrmResult->AcDeleteExecute(nullptr);
    EXPECT_EQ(OverwriteAnswer, 0);
    EXPECT_TRUE(Exists("f1"));
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(ResultDeleteTest, AFileHardLinkedFromOutsideTheTreeKeepsItsModeAndAttributes)
{
    // The file is shared through a hard link from outside the tree; deleting the tree removes the
    // link while the shared file keeps its mode and attributes.
    const THardLinkedFile shared(KeepsDosAttributes());
    MakeFolder("tree/sub");
    shared.LinkAt(PathOf("tree/sub/linked.txt"));
    AddRow("tree", Root(), 1);
    FrmResult->AcSelectAllExecute(nullptr);
    auto run = AnswerDialogs({"Yes"});

    FrmResult->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    EXPECT_FALSE(Exists("tree"));
    shared.ExpectUnchanged();
}

} // namespace
