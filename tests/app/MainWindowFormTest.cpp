/*
 * Checks the form just as the fixture left it: the caption, rows listed with ".." first and none
 * selected, and focus moving to the list setting pane number 1. It shows that actions a menu
 * disabled at pane 0 stay disabled until a menu's popup handler runs again at pane 1. It also
 * checks that the read-only folder line shows the folder on its lilac background.
 */
#include "MainWindowTest.h"

#include "app/USFTP.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TEdit.h"

#include <QColor>
#include <QImage>
#include "treelist/TreeListView.h"

TEST_F(TMainWindowTest, StartUpListsTheFolderBeforeShowingWithNoRowSelected)
{
    MakeFile(QStringLiteral("a.txt"), 10);
    MakeFolder(QStringLiteral("sub"));
    ListDir();
    EXPECT_EQ(Form->Caption(), QStringLiteral("Tessaral"));
    EXPECT_EQ(RowNames(), (QStringList{QStringLiteral(".."), QStringLiteral("sub"), QStringLiteral("a.txt")}));
    EXPECT_EQ(List()->selCount(), 0);
}

TEST_F(TMainWindowTest, AClickInTheListSetsThePaneNumber)
{
    Form->FocusedView = 0;
    FocusList();
    EXPECT_EQ(Form->FocusedView, 1);
    EXPECT_TRUE(List()->Focused());
}

TEST_F(TMainWindowTest, TheShownWindowGivesTheListTheFocusWhichSetsThePaneNumber)
{
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(List()->Focused());
    EXPECT_EQ(Form->FocusedView, 1);
}

TEST_F(TMainWindowTest, CommandsHiddenAtPaneZeroStayDisabledUntilAMenuOpensAgain)
{
    Form->FocusedView = 0;
    // Opening the Edit menu at pane 0 disables Copy and hides Open; moving the focus to the list
    // afterwards does not change them.
    Form->PopupEditPopup(Form);
    FocusList();
    ASSERT_EQ(Form->FocusedView, 1);
    EXPECT_FALSE(Form->AcCopy->Enabled());
    EXPECT_FALSE(Form->ActionOpenFile->Visible());
    Form->PopupFunctionPopup(Form);
    EXPECT_TRUE(Form->AcCopy->Enabled());
    EXPECT_TRUE(Form->ActionOpenFile->Visible());
    EXPECT_FALSE(Form->AcPaste->Enabled());
}

TEST_F(TMainWindowTest, TheFolderLineShowsTheFolderOnItsLilacBackground)
{
    EXPECT_EQ(Form->lbLocalDir->Text(), DirPath());
    EXPECT_TRUE(Form->lbLocalDir->ReadOnly());
    const QImage shown = GrabWindow(Form->lbLocalDir);
    // Far right, past the text.
    EXPECT_EQ(shown.pixelColor(shown.width() - 20, shown.height() / 2), QColor(175, 171, 254));
}
