// Delete in both windows and a Cut's removal of its source never enter a
// folder where another file system is mounted: it stays with everything in
// it, and the rest goes. Each test runs in a process with private mounts.

#include "ChosenRowsTest.h"
#include "support/DialogAnswers.h"
#include "MountedTree.h"
#include "PasteTest.h"
#include "ResultTest.h"

#include "app/UResult.h"
#include "app/USFTP.h"

namespace {

// The three fixtures add nothing of their own: they give the mount tests of the file list, the
// result window and pasting each their own test group, with the setup and helpers of the base they
// name.
class DeleteMountsTest : public TChosenRowsTest {};
class ResultDeleteMountsTest : public ResultWindowTest {};
class CutMountsTest : public PasteTest {};

TEST_F(DeleteMountsTest, DeleteOfAFolderLeavesTheFileSystemsMountedInsideAndRemovesTheRest)
{
    // Outside a private mount namespace the test reruns itself in one and returns, so only the
    // rerun makes mounts, and they stay out of the view of the process that started it.
    if (!InPrivateMounts())
        return RunWithPrivateMounts();
    TMountedTree tree(DirPath());
    RequireMount(tree.Make());
    ListDir();
    Choose({u"tree"_qs});
    // A single "Yes" is armed: deleting the one chosen folder should ask one question, however
    // many mount points lie inside it.
    auto run = AnswerDialogs({u"Yes"_qs});

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    tree.ExpectOnlyTheMountsLeft();
    // The folder row stays after the listing because the mount points inside it keep the folder
    // from being removed.
    EXPECT_EQ(RowNames(), (QStringList{u".."_qs, u"tree"_qs}));
}

TEST_F(DeleteMountsTest, AChosenRowThatIsAMountStaysAsItIs)
{
    if (!InPrivateMounts())
        return RunWithPrivateMounts();
    TMountedTree tree(DirPath());
    MakeFolder(u"m"_qs);
    MakeFile(u"beside.txt"_qs);
    // The chosen row "m" is itself a mount point, since the outside tree is bound onto it, so
    // anything removed through "m" would be removed from the outside tree.
    RequireMount(BindMount(tree.Outside(), PathOf(u"m"_qs)));
    ListDir();
    Choose({u"m"_qs, u"beside.txt"_qs});
    // "Yes to All" answers the one question for both rows; beside.txt goes, while both "m" and the
    // outside tree still match OutsideBefore.
    auto run = AnswerDialogs({u"Yes to All"_qs});

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    EXPECT_EQ(TreeState(PathOf(u"m"_qs)), tree.OutsideBefore);
    EXPECT_EQ(TreeState(tree.Outside()), tree.OutsideBefore);
    EXPECT_EQ(RowNames(), (QStringList{u".."_qs, u"m"_qs}));
}

TEST_F(ResultDeleteMountsTest, ResultWindowDeleteLeavesTheFileSystemsMountedInside)
{
    if (!InPrivateMounts())
        return RunWithPrivateMounts();
    TMountedTree tree(DirPath());
    RequireMount(tree.Make());
    // The result window gets its rows by hand: the folder and the mount point under it. All of
    // them are then selected, so one Delete covers both.
    AddRow(u"tree"_qs, Root(), 1);
    AddRow(u"mnt"_qs, Root() + u"tree/"_qs, 1);
    FrmResult->AcSelectAllExecute(nullptr);
    auto run = AnswerDialogs({u"Yes to All"_qs});

    FrmResult->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    tree.ExpectOnlyTheMountsLeft();
}

TEST_F(CutMountsTest, CutOfAFolderKeepsTheFileSystemsMountedInsideAndSaysSo)
{
    if (!InPrivateMounts())
        return RunWithPrivateMounts();
    TMountedTree tree(DirPath());
    MakeFolder(u"dst"_qs);
    RequireMount(tree.Make());
    // Puts the tree on the clipboard to be moved into dst. Paste then copies everything and
    // removes what it can of the source.
    CopyList({}, {u"tree"_qs}, true, u"dst"_qs);
    // The OK box is the report that part of the source could not go.
    auto error = AnswerNextDialog(u"OK"_qs);

    Paste();

    // The copy has it all; the source keeps what is mounted in it.
    EXPECT_EQ(Snapshot(PathOf(u"dst/tree/mnt"_qs)), Snapshot(tree.Outside()));
    EXPECT_EQ(ReadAll(PathOf(u"dst/tree/deep/er/tmp/t.txt"_qs)), QByteArray("in memory"));
    EXPECT_EQ(ReadAll(PathOf(u"dst/tree/top.txt"_qs)), QByteArray("top"));
    tree.ExpectOnlyTheMountsLeft();
    EXPECT_TRUE(error->Answered);
    // Either mount point may be the one named in the report, so the text only has to contain one
    // of the two paths.
    EXPECT_TRUE(error->Text.contains(tree.Tree(u"mnt"_qs)) || error->Text.contains(tree.Tree(u"deep/er/tmp"_qs)))
        << error->Text.toStdString();
}

} // namespace
