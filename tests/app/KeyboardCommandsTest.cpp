// The clipboard commands and Delete reached from the keyboard: the form's
// shortcuts for Copy, Cut and Paste, and the Del key only in the list.

#include "MainWindowTest.h"
#include "NoDialog.h"

#include "app/USFTP.h"
#include "platform/wcl/TEdit.h"
#include "support/WclTest.h"
#include "treelist/TreeListView.h"

#include <QFile>
#include <QTest>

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
    EXPECT_TRUE(QTest::qWaitFor([this] { return Form->FilesForCopy.empty(); }, 30000));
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
