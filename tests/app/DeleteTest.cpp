/*
 * Tests of Delete in the file list. Each test makes files under the test folder, lists them,
 * chooses rows, arms answers for the confirmation dialogs, runs AcDeleteExecute and then checks
 * what is left on disk, which rows remain and what is selected. Several register TMessagePasses
 * callbacks, which run while the walk handles messages, to click Stop, list another folder, or
 * swap folders for files or links partway through. These check that the walk stays inside the
 * items it asked about. Other tests cover read-only and hidden content, the ".." row, links, hard
 * links and names that end in a blank.
 */
#include "HardLinkedFile.h"
#include "KeysReachTheList.h"
#include "support/DialogAnswers.h"
#include "ChosenRowsTest.h"
#include "MessagePasses.h"
#include "platform/wcl/NextWindow.h"
#include "support/FaultGuard.h"

#include "app/USFTP.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TPanel.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TreeListView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Small helpers shared by the Delete tests, built on the chosen-rows fixture.
class DeleteTest : public TChosenRowsTest {
protected:
    bool OnDisk(const QString& Name) const
    {
        const QFileInfo info(PathOf(Name));
        // QFileInfo::exists follows links, so isSymLink is also checked: a link whose target is
        // gone still counts as on disk.
        return info.exists() || info.isSymLink();
    }
    int32_t SelectedRows() const { return Form->GetSelNodeCount(List()); }
    // Builds the confirmation text asked for each name; for example, Question("a.txt") gives "Do
    // you really want to delete the a.txt?".
    static QString Question(const QString& Name)
    {
        return QStringLiteral("Do you really want to delete the %1?").arg(Name);
    }
    // Clicks the properties panel's Stop button, 10 pixels in from its corner.
    void ClickStop() { MouseClick(Form->BStopProperties, TPoint(10, 10)); }
};

TEST_F(DeleteTest, YesNoYesDeletesTheFirstAndThirdFile)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        MakeFile(QString::fromLatin1(name), 10);
    ListDir();
    Choose({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    // The answers are armed one at a time, so the n-th answer goes to the n-th question, in the
    // order the rows were chosen.
    auto run = AnswerDialogs({QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Yes")});

    Form->AcDeleteExecute(nullptr);

    ASSERT_EQ(run->Answered(), 3);
    EXPECT_EQ(run->Answers[0]->Text, Question(QStringLiteral("a.txt")));
    EXPECT_EQ(run->Answers[1]->Text, Question(QStringLiteral("b.txt")));
    EXPECT_EQ(run->Answers[2]->Text, Question(QStringLiteral("c.txt")));
    EXPECT_EQ(run->Answers[0]->Title, QStringLiteral("Warning"));
    // The buttons, joined with "|" in the order they appear, with Yes to All last.
    EXPECT_EQ(run->Answers[0]->Buttons, QStringLiteral("Yes|No|Cancel|Yes to All"));
    EXPECT_FALSE(OnDisk(QStringLiteral("a.txt")));
    EXPECT_TRUE(OnDisk(QStringLiteral("b.txt")));
    EXPECT_FALSE(OnDisk(QStringLiteral("c.txt")));
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("b.txt"), QStringLiteral("d.txt")}));
    // No row is selected and the panel is hidden: after a walk that ran to its end, the list was
    // read again.
    EXPECT_EQ(SelectedRows(), 0);
    EXPECT_FALSE(Form->PanelProperties->Visible());
}

TEST_F(DeleteTest, EnterAnswersNo)
{
    MakeFile(QStringLiteral("a.txt"));
    ListDir();
    Choose({QStringLiteral("a.txt")});
    auto defaultButton = std::make_shared<QString>();
    // Return presses the default button. Its text, with the & mnemonic removed, is recorded to
    // show that the default is No, so the file stays.
    auto done = OnNextDialog([defaultButton](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            *defaultButton = box->defaultButton()->text().remove(u'&');
        QTest::keyClick(dialog, Qt::Key_Return);
    });

    Form->AcDeleteExecute(nullptr);

    EXPECT_TRUE(*done);
    EXPECT_EQ(*defaultButton, QStringLiteral("No"));
    EXPECT_TRUE(OnDisk(QStringLiteral("a.txt")));
    EXPECT_EQ(SelectedRows(), 0); // listed again
}

TEST_F(DeleteTest, YesToAllAsksOnce)
{
    MakeFile(QStringLiteral("a.txt"));
    MakeFile(QStringLiteral("b.txt"));
    MakeFile(QStringLiteral("sub/inner.txt"));
    ListDir();
    Choose({QStringLiteral("sub"), QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    // Only the first question is answered. Once it has been, the callback arms a TNoDialogGuard on
    // the next message pass, so any later dialog fails the test.
    auto answer = AnswerNextDialog(QStringLiteral("Yes to All"));
    // Any question after the first one fails the test.
    std::unique_ptr<TNoDialogGuard> noMore;
    TMessagePasses arm([&] {
        if (answer->Answered && !noMore)
            noMore = std::make_unique<TNoDialogGuard>();
    });

    Form->AcDeleteExecute(nullptr);
    // Stops the callback so that it does not run again during the checks below.
    arm.Stop();

    EXPECT_EQ(answer->Text, Question(QStringLiteral("sub")));
    // The guard exists only if the callback ran after the answer, which proves that the walk went
    // on after the one question.
    EXPECT_TRUE(noMore);
    EXPECT_EQ(RowNames(), QStringList{QStringLiteral("..")});
    // The folder, its content and both files are gone; QDir::Hidden makes sure no hidden entry was
    // left behind either.
    EXPECT_EQ(QDir(DirPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

TEST_F(DeleteTest, CancelAtTheSecondQuestionKeepsTheRows)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        MakeFile(QString::fromLatin1(name));
    ListDir();
    Choose({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    // Cancel at the second question ends the walk: a.txt is already gone, while b.txt and c.txt
    // stay.
    auto run = AnswerDialogs({QStringLiteral("Yes"), QStringLiteral("Cancel")});

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 2);
    EXPECT_FALSE(OnDisk(QStringLiteral("a.txt")));
    EXPECT_TRUE(OnDisk(QStringLiteral("b.txt")));
    EXPECT_TRUE(OnDisk(QStringLiteral("c.txt")));
    // Not listed again: the deleted file's row stays until the next listing.
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                                       QStringLiteral("c.txt")}));
    // Two rows are still selected, which shows that a cancelled walk does not reset the selection.
    EXPECT_EQ(SelectedRows(), 2);
    EXPECT_FALSE(Form->PanelProperties->Visible());
}

TEST_F(DeleteTest, FolderGoesWithNestedReadOnlyAndHiddenContent)
{
    // The tree mixes read-only, hidden and system attributes at several depths and includes a
    // read-only empty folder; one Yes must remove all of it.
    MakeFile(QStringLiteral("tree/top.txt"), 5, faReadOnly);
    MakeFile(QStringLiteral("tree/.dotted"), 5);
    MakeFile(QStringLiteral("tree/sub/hidden.bin"), 5, faHidden | faSysFile);
    MakeFile(QStringLiteral("tree/sub/deeper/locked.txt"), 5, faReadOnly | faHidden);
    MakeFolder(QStringLiteral("tree/sub/empty"), faReadOnly);
    MakeFile(QStringLiteral("beside.txt"));
    ListDir();
    Choose({QStringLiteral("tree")});
    auto run = AnswerDialogs({QStringLiteral("Yes")});

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    EXPECT_FALSE(OnDisk(QStringLiteral("tree")));
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("beside.txt")}));
}

// Unlike read-only files inside a chosen folder, a read-only file that is chosen itself is not
// removed, even after a Yes.
TEST_F(DeleteTest, ReadOnlyFileChosenDirectlyStays)
{
    MakeFile(QStringLiteral("locked.txt"), 3, faReadOnly);
    ListDir();
    Choose({QStringLiteral("locked.txt")});
    auto run = AnswerDialogs({QStringLiteral("Yes")});

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    EXPECT_TRUE(OnDisk(QStringLiteral("locked.txt")));
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("locked.txt")}));
    // Clears the read-only attribute so the file is not left locked after the test.
    FileSetAttr(PathOf(QStringLiteral("locked.txt")), 0);
}

TEST_F(DeleteTest, DotDotRowFirstIsRefused)
{
    MakeFile(QStringLiteral("a.txt"));
    ListDir();
    // With ".." as the first chosen row, the command refuses with a message and deletes nothing,
    // so both rows stay selected.
    Choose({QStringLiteral(".."), QStringLiteral("a.txt")});
    auto answer = AnswerNextDialog(QStringLiteral("OK"));

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(answer->Text, QStringLiteral("No files selected!"));
    EXPECT_TRUE(OnDisk(QStringLiteral("a.txt")));
    EXPECT_EQ(SelectedRows(), 2);
}

TEST_F(DeleteTest, InvertedOrderAsksForTheDotDotRowAndRemovesNothingThere)
{
    MakeFile(QStringLiteral("a.txt"));
    MakeFile(QStringLiteral("b.txt"));
    MakeFolder(QStringLiteral("sub"));
    ListDir();
    FocusList();
    // Clicking the Name header reverses the sort and puts ".." last, so a.txt comes before it
    // among the chosen rows.
    MouseClick(List(), TPoint(50, 5)); // the Name header: the order turns round
    ProcessEvents();
    ASSERT_EQ(RowNames(), (QStringList{QStringLiteral("b.txt"), QStringLiteral("a.txt"), QStringLiteral("sub"),
                                       QStringLiteral("..")}));
    // In this order a.txt is chosen first, so ".." is not refused but asked about as the second
    // question.
    Row(QStringLiteral("a.txt"))->SetSelected(true);
    Row(QStringLiteral(".."))->SetSelected(true);
    bool panelShownForDotDot = false;
    auto run = AnswerDialogs({QStringLiteral("Yes"), QStringLiteral("Yes")});
    // The panel is visible after the second answer, which shows that the walk started on "..".
    TMessagePasses watch([&] {
        if (run->Answered() == 2 && Form->PanelProperties->Visible())
            panelShownForDotDot = true;
    });

    Form->AcDeleteExecute(nullptr);

    ASSERT_EQ(run->Answered(), 2);
    EXPECT_EQ(run->Answers[1]->Text, Question(QStringLiteral("..")));
    EXPECT_TRUE(panelShownForDotDot);
    EXPECT_FALSE(OnDisk(QStringLiteral("a.txt")));
    // Even so, the listed folder itself survives.
    EXPECT_TRUE(QFileInfo(DirPath()).isDir());
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral("b.txt"), QStringLiteral("sub"), QStringLiteral("..")}));
}

TEST_F(DeleteTest, StopEndsTheRemovalOfABigFolderAndTheWalk)
{
    MakeFile(QStringLiteral("a-small/one.txt"));
    // With 100 files, "big" takes long enough to be stopped partway.
    for (int i = 0; i < 100; ++i)
        MakeFile(QStringLiteral("big/f%1.txt").arg(i));
    MakeFile(QStringLiteral("z.txt"));
    ListDir();
    Choose({QStringLiteral("a-small"), QStringLiteral("big"), QStringLiteral("z.txt")});
    auto run = AnswerDialogs({QStringLiteral("Yes to All")});
    // Stop is clicked at the first look at the messages once "big" lost an
    // entry.
    bool clicked = false;
    TMessagePasses watch([&] {
        // Fewer than 100 files in "big" means its removal has begun, so the callback clicks Stop
        // once at that point.
        if (!clicked && QDir(PathOf(QStringLiteral("big"))).entryList(QDir::Files).size() < 100) {
            clicked = true;
            ClickStop();
        }
    });

    Form->AcDeleteExecute(nullptr);
    watch.Stop();

    ASSERT_TRUE(clicked);
    // StopOperation is still set after the stopped walk, and it is clear again after the normal
    // run that follows.
    EXPECT_TRUE(StopOperation);
    EXPECT_FALSE(Form->PanelProperties->Visible());
    EXPECT_FALSE(OnDisk(QStringLiteral("a-small")));
    // Exactly one file went, so the stop was acted on before the next entry.
    EXPECT_EQ(QDir(PathOf(QStringLiteral("big"))).entryList(QDir::Files).size(), 99);
    EXPECT_TRUE(OnDisk(QStringLiteral("z.txt")));
    // Not listed again.
    EXPECT_TRUE(Row(QStringLiteral("a-small")));
    // Checks that key presses reach the list again after the stopped walk.
    ExpectKeysReachTheList(List());
    // The keys moved the selection: the same rows are chosen again.
    Choose({QStringLiteral("a-small"), QStringLiteral("big"), QStringLiteral("z.txt")});

    // The next Delete runs normally.
    auto again = AnswerDialogs({QStringLiteral("Yes to All")});
    Form->AcDeleteExecute(nullptr);
    EXPECT_EQ(again->Answered(), 1);
    EXPECT_FALSE(StopOperation);
    EXPECT_FALSE(OnDisk(QStringLiteral("big")));
    EXPECT_FALSE(OnDisk(QStringLiteral("z.txt")));
    EXPECT_EQ(RowNames(), QStringList{QStringLiteral("..")});
}

// A listing of another folder while the walk handles messages frees the
// rows; the walk goes on with the items it asked about, in their folder.
TEST_F(DeleteTest, ListingAnotherFolderMidwayTouchesNothingThere)
{
    for (const char* name : {"one/x.txt", "one/y.txt", "two/x.txt", "two/y.txt"})
        MakeFile(QString::fromLatin1(name));
    ListDir(QStringLiteral("one"));
    Choose({QStringLiteral("x.txt"), QStringLiteral("y.txt")});
    bool relisted = false;
    // As soon as one/x.txt is gone, the list is switched once to folder "two", which frees the
    // rows the walk started from.
    TMessagePasses watch([&] {
        if (!relisted && !OnDisk(QStringLiteral("one/x.txt"))) {
            relisted = true;
            Form->OpenLocalDir(PathOf(QStringLiteral("two")), QString());
        }
    });
    auto run = AnswerDialogs({QStringLiteral("Yes"), QStringLiteral("Yes")});

    Form->AcDeleteExecute(nullptr);
    watch.Stop();

    ASSERT_TRUE(relisted);
    EXPECT_EQ(run->Answered(), 2);
    // The second question still names y.txt, and y.txt is deleted from folder "one", not from
    // "two".
    EXPECT_EQ(run->Answers[1]->Text, Question(QStringLiteral("y.txt")));
    EXPECT_FALSE(OnDisk(QStringLiteral("one/x.txt")));
    EXPECT_FALSE(OnDisk(QStringLiteral("one/y.txt")));
    EXPECT_TRUE(OnDisk(QStringLiteral("two/x.txt")));
    EXPECT_TRUE(OnDisk(QStringLiteral("two/y.txt")));
    // The rows now show folder "two", which is untouched.
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("x.txt"), QStringLiteral("y.txt")}));
}

TEST_F(DeleteTest, ChosenLinkToAFolderGoesAloneAndLinksInsideNeverLeadOut)
{
    TTemporaryFolder outside;
    ASSERT_TRUE(outside.isValid());
    QFile keep(outside.path() + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // The outside folder is made read-only; its attribute is checked afterwards to show that
    // nothing was changed through either link.
    FileSetAttr(outside.path(), faReadOnly);
    MakeFolder(QStringLiteral("tree"));
    // One link sits inside the chosen tree and the other is chosen directly.
    ASSERT_TRUE(QFile::link(outside.path(), PathOf(QStringLiteral("tree/out"))));
    ASSERT_TRUE(QFile::link(outside.path(), PathOf(QStringLiteral("link"))));
    ListDir();
    Choose({QStringLiteral("link"), QStringLiteral("tree")});
    auto run = AnswerDialogs({QStringLiteral("Yes to All")});

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    // The chosen link goes as a link: its target keeps keep.txt and its read-only attribute.
    EXPECT_FALSE(OnDisk(QStringLiteral("link")));
    EXPECT_FALSE(OnDisk(QStringLiteral("tree")));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + QStringLiteral("/keep.txt")));
    EXPECT_TRUE(FileGetAttr(outside.path()) & faReadOnly);
    FileSetAttr(outside.path(), 0);
}

// Something else swaps the folder being emptied for a link to a folder whose
// files have the same names, between two entries of the walk: the walk goes
// on in the folder it holds, and the files the link leads to stay as they
// were.
TEST_F(DeleteTest, AFolderSwappedForALinkDuringTheWalkLeadsNowhereOutside)
{
    const QStringList names{"f1", "f2", "f3", "f4", "f5", "f6"};
    for (const QString& name : names) {
        MakeFile(QStringLiteral("tree/sub/") + name, 4);
        // The outside files are 8 bytes and read-only, unlike the 4-byte ones in the tree, so any
        // size or attribute change shows that the walk went through the link.
        MakeFile(QStringLiteral("outside/") + name, 8, faReadOnly);
    }
    MakeFolder(QStringLiteral("parked"));
    ListDir();
    Choose({QStringLiteral("tree")});
    auto run = AnswerDialogs({QStringLiteral("Yes")});
    bool swapped = false;
    TMessagePasses swap([&] {
        // Waits until the first file of tree/sub is gone. Then, only once, it moves the real sub
        // folder to "parked" and puts a link to "outside" in its place.
        if (swapped || QDir(PathOf(QStringLiteral("tree/sub"))).entryList(QDir::Files).size() == names.size())
            return;
        swapped = true;
        ASSERT_TRUE(QDir().rename(PathOf(QStringLiteral("tree/sub")), PathOf(QStringLiteral("parked/sub"))));
        ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("outside")), PathOf(QStringLiteral("tree/sub"))));
    });

    Form->AcDeleteExecute(nullptr);
    swap.Stop();

    ASSERT_TRUE(swapped);
    EXPECT_EQ(run->Answered(), 1);
    const QDir outside(PathOf(QStringLiteral("outside")));
    EXPECT_EQ(outside.entryList(QDir::Files, QDir::Name), names);
    for (const QString& name : names) {
        EXPECT_EQ(QFileInfo(outside.filePath(name)).size(), 8) << name.toStdString();
        EXPECT_TRUE(FileGetAttr(outside.filePath(name)) & faReadOnly) << name.toStdString();
        FileSetAttr(outside.filePath(name), 0);
    }
    // The parked folder is empty: the walk kept emptying the folder it had opened, even after that
    // folder moved.
    EXPECT_EQ(QDir(PathOf(QStringLiteral("parked/sub"))).entryList(QDir::Files), QStringList{});
    EXPECT_FALSE(OnDisk(QStringLiteral("tree")));
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("outside"), QStringLiteral("parked")}));
}

// Inside a folder whose name ends with a blank, Delete removes the chosen
// file there and lists that same folder again; from its parent, the folder
// goes and its sibling without the blank stays.
TEST_F(DeleteTest, AFolderNamedWithABlankIsTheOneDeletedInAndDeleted)
{
    // Both "data " and "data" hold an a.txt; only the one in the folder whose name ends with a
    // blank may go.
    MakeFile(QStringLiteral("data /a.txt"));
    MakeFile(QStringLiteral("data /b.txt"));
    MakeFile(QStringLiteral("data/a.txt"));
    MakeFile(QStringLiteral("data/other.txt"));
    ListDir(QStringLiteral("data "));
    Choose({QStringLiteral("a.txt")});
    auto run = AnswerDialogs({QStringLiteral("Yes")});
    Form->AcDeleteExecute(nullptr);
    EXPECT_EQ(run->Answered(), 1);
    EXPECT_FALSE(OnDisk(QStringLiteral("data /a.txt")));
    EXPECT_TRUE(OnDisk(QStringLiteral("data/a.txt")));
    // The list shows "data " again, now with only b.txt in it.
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("b.txt")}));

    ListDir();
    Choose({QStringLiteral("data ")});
    auto again = AnswerDialogs({QStringLiteral("Yes")});
    Form->AcDeleteExecute(nullptr);
    EXPECT_EQ(again->Answered(), 1);
    EXPECT_EQ(again->Answers[0]->Text, Question(QStringLiteral("data ")));
    EXPECT_FALSE(OnDisk(QStringLiteral("data ")));
    EXPECT_EQ(QDir(PathOf(QStringLiteral("data"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("other.txt")}));
}

// Chosen folders that something else replaces before their turn: a link in
// a folder's place goes as itself, a file that took a folder's name stays.
TEST_F(DeleteTest, AChosenFolderReplacedBeforeItsTurnTakesNothingElseWithIt)
{
    MakeFile(QStringLiteral("x/in.txt"));
    MakeFile(QStringLiteral("y/in.txt"));
    MakeFile(QStringLiteral("z/in.txt"));
    MakeFile(QStringLiteral("outside/keep.txt"), 6);
    ListDir();
    Choose({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    auto run = AnswerDialogs({QStringLiteral("Yes to All")});
    bool replaced = false;
    // Once x is gone, y is replaced by a 5-byte file and z by a link to "outside", both before
    // their turn comes.
    TMessagePasses replace([&] {
        if (replaced || OnDisk(QStringLiteral("x")))
            return;
        replaced = true;
        ASSERT_TRUE(QDir(PathOf(QStringLiteral("y"))).removeRecursively());
        MakeFile(QStringLiteral("y"), 5);
        ASSERT_TRUE(QDir(PathOf(QStringLiteral("z"))).removeRecursively());
        ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("outside")), PathOf(QStringLiteral("z"))));
    });

    Form->AcDeleteExecute(nullptr);
    replace.Stop();

    ASSERT_TRUE(replaced);
    EXPECT_EQ(run->Answered(), 1);
    // The file now under y's name keeps its 5 bytes, because it is not the folder that was chosen.
    EXPECT_EQ(QFileInfo(PathOf(QStringLiteral("y"))).size(), 5);
    // The link z goes as itself, while outside/keep.txt keeps its 6 bytes.
    EXPECT_FALSE(OnDisk(QStringLiteral("z")));
    EXPECT_EQ(QFileInfo(PathOf(QStringLiteral("outside/keep.txt"))).size(), 6);
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("outside"), QStringLiteral("y")}));
}

// A chosen folder that another program moves away while it is emptied,
// putting a file under its name: that file is not the folder chosen.
TEST_F(DeleteTest, AFileThatTakesAChosenFolderNameWhileItIsEmptiedStays)
{
    MakeFile(QStringLiteral("y/in.txt"), 3);
    ListDir();
    Choose({QStringLiteral("y")});
    auto run = AnswerDialogs({QStringLiteral("Yes")});
    const QString y = PathOf(QStringLiteral("y"));
    // When the walk reads folder y, the hook moves it to "away" and puts a 5-byte file under the
    // name y.
    TFaultGuard fault({TFaultPoint::FolderRead, y, 1, 0, [&] {
                           ASSERT_TRUE(QDir().rename(y, PathOf(QStringLiteral("away"))));
                           MakeFile(QStringLiteral("y"), 5);
                       }});

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    const QFileInfo left(y);
    EXPECT_TRUE(left.isFile());
    EXPECT_EQ(left.size(), 5);
    // The moved folder shows up as "away", and the "y" row is now the new file.
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("away"), QStringLiteral("y")}));
}

TEST_F(DeleteTest, NothingWithoutTheListsPane)
{
    MakeFile(QStringLiteral("a.txt"));
    ListDir();
    Row(QStringLiteral("a.txt"))->SetSelected(true);
    // With FocusedView set to 0 instead of the list's pane, Delete does nothing, even with a row
    // selected.
    Form->FocusedView = 0;
    Form->AcDeleteExecute(nullptr);
    EXPECT_TRUE(OnDisk(QStringLiteral("a.txt")));
}

TEST_F(DeleteTest, AFileHardLinkedFromOutsideTheTreeKeepsItsModeAndAttributes)
{
    // A file hard-linked into the tree twice from outside. Removing both links inside the tree
    // must leave the file's mode and attributes as they were, since the outside link keeps it
    // alive.
    const THardLinkedFile shared(KeepsDosAttributes());
    MakeFolder(QStringLiteral("tree/sub"));
    shared.LinkAt(PathOf(QStringLiteral("tree/linked.txt")));
    shared.LinkAt(PathOf(QStringLiteral("tree/sub/linked.txt")));
    ListDir();
    Choose({QStringLiteral("tree")});
    auto run = AnswerDialogs({QStringLiteral("Yes")});

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    EXPECT_FALSE(OnDisk(QStringLiteral("tree")));
    shared.ExpectUnchanged();
}
