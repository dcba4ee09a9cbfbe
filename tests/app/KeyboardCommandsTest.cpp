// The clipboard commands and Delete reached from the keyboard: the form's
// shortcuts for Copy, Cut and Paste, and the Del key only in the list.

#include "MainWindowTest.h"
#include "support/BoundedWait.h"
#include "support/DialogAnswers.h"
#include "SelectedRows.h"

#include "app/USFTP.h"
#include "platform/wcl/TEdit.h"
#include "support/WclTest.h"
#include "treelist/TreeListView.h"

#include <QDir>
#include <QFile>

#include <utility>

TEST_F(TMainWindowTest, CtrlCAndCtrlXFillTheCopyListAndCtrlVPastesIt)
{
    MakeFile(QStringLiteral("a.txt"), 10);
    MakeFolder(QStringLiteral("dest"));
    ListDir();

    FocusList(Row(QStringLiteral("a.txt")));
    KeyClick(List(), Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(Form->FilesForCopy.size(), 1u);
    EXPECT_EQ(Form->FilesForCopy[0][2], QStringLiteral("a.txt"));
    EXPECT_TRUE(Form->IsCut);

    KeyClick(List(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(Form->FilesForCopy.size(), 1u);
    EXPECT_FALSE(Form->IsCut);

    ListDir(QStringLiteral("dest"));
    FocusList();
    KeyClick(List(), Qt::Key_V, Qt::ControlModifier);
    // The worker empties the copy list in its final step, after the copy.
    EXPECT_TRUE(WaitUntil([this] { return Form->FilesForCopy.empty(); }, "the Paste to empty the copy list"));
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("dest/a.txt"))));
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("a.txt"))));
    EXPECT_TRUE(RowNames().contains(QStringLiteral("a.txt")));
}

TEST_F(TMainWindowTest, TheDelKeyDeletesNothingWhileTheListLacksTheFocus)
{
    MakeFile(QStringLiteral("keep.txt"));
    ListDir();
    FocusList(Row(QStringLiteral("keep.txt")));
    Form->lbLocalDir->SetFocus();
    ProcessEvents();
    {
        TNoDialogGuard noDialog;
        PostKeyClick(Form->lbLocalDir, Qt::Key_Delete);
        ProcessEvents();
    }
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("keep.txt"))));
}

// Keys typed ahead while Enter lists a large folder reach the window while
// the rows are still being added: the commands that act on chosen rows
// leave that half-built list alone, and the copy list stays as it was.
TEST_F(TMainWindowTest, KeysTypedAheadDuringAListingLeaveTheHalfBuiltListAlone)
{
    for (int i = 0; i < 30; ++i) {
        MakeFolder(QStringLiteral("big/d%1").arg(i, 2, 10, QLatin1Char('0')));
        MakeFile(QStringLiteral("big/f%1.txt").arg(i, 2, 10, QLatin1Char('0')));
    }
    MakeFile(QStringLiteral("cut.txt"), 4);
    ListDir();
    FocusList(Row(QStringLiteral("cut.txt")));
    KeyClick(List(), Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(Form->IsCut);
    FocusList(Row(QStringLiteral("big")));

    {
        TNoDialogGuard noDialog;
        PostKeyClick(List(), Qt::Key_Return);
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier},
                                             {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
                                             {Qt::Key_F2, Qt::NoModifier}, {Qt::Key_F10, Qt::NoModifier},
                                             {Qt::Key_Return, Qt::NoModifier}})
            PostKeyClick(List(), key, modifiers);
        ProcessEvents();
    }

    EXPECT_EQ(Form->lbLocalDir->Text(), PathOf(QStringLiteral("big")));
    EXPECT_EQ(RowNames().size(), 61);
    EXPECT_EQ(SelectedRowNames(List()), QStringList{".."});
    ASSERT_EQ(Form->FilesForCopy.size(), 1u);
    EXPECT_EQ(Form->FilesForCopy[0][2], QStringLiteral("cut.txt"));
    EXPECT_TRUE(Form->IsCut);
    EXPECT_EQ(QDir(PathOf(QStringLiteral("big"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 60);
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("cut.txt"))));
}
