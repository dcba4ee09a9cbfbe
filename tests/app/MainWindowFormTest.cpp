#include "MainWindowTest.h"

#include "app/USFTP.h"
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
