// The path tree: its nodes for the listed folder, the folders its nodes open
// on a double click, the shared image list's shell icons, and the panel's
// heights and button caption; and the rows a smaller folder shows when it
// is opened from the end of a big one, by the tree or by the ".." row.

#include "MainWindowTest.h"
#include "SelectedRows.h"

#include "app/USFTP.h"
#include "platform/rtl/ExtractStrings.h"
#include "platform/rtl/TStringList.h"
#include "platform/shell/LogicalDrives.h"
#include "platform/shell/SHGetFileInfo.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TScreen.h"
#include "platform/wcl/TTreeView.h"
#include "treelist/TreeListView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTreeWidget>

#include <set>

namespace {

const QString Collapsed = QStringLiteral("\u2228");
const QString Expanded = QStringLiteral("\u2227");

class PathTree : public TMainWindowTest {
protected:
    void SetUp() override
    {
        SavedHome = qgetenv("HOME");
        HadHome = qEnvironmentVariableIsSet("HOME");
        ASSERT_TRUE(Home.isValid());
        SetHome(Home.path());
        TMainWindowTest::SetUp();
    }

    void TearDown() override
    {
        TMainWindowTest::TearDown();
        Screen->SetPixelsPerInch(96);
        if (HadHome)
            qputenv("HOME", SavedHome);
        else
            qunsetenv("HOME");
    }

    static void SetHome(const QString& Value) { qputenv("HOME", Value.toUtf8()); }

    TTreeView* Tree() const { return Form->TVLocalTree; }
    QTreeWidget* Widget() const { return static_cast<QTreeWidget*>(Tree()->Widget()); }
    QString Shown() const { return Form->lbLocalDir->Text(); }

    QStringList TopLevel() const
    {
        QStringList texts;
        for (TTreeNode* n = Tree()->Items()->GetFirstNode(); n; n = n->GetNextSibling())
            texts << n->Text();
        return texts;
    }
    TTreeNode* Top(const QString& Text) const
    {
        for (TTreeNode* n = Tree()->Items()->GetFirstNode(); n; n = n->GetNextSibling())
            if (n->Text() == Text)
                return n;
        ADD_FAILURE() << "no top-level node " << Text.toStdString();
        return nullptr;
    }
    // The chain below Current Path, piece by piece.
    std::vector<TTreeNode*> Chain() const
    {
        std::vector<TTreeNode*> nodes;
        TTreeNode* n = Top(QStringLiteral("Current Path"));
        while (n && n->Count() > 0) {
            EXPECT_EQ(n->Count(), 1) << "each piece has one child";
            n = n->Item(0);
            nodes.push_back(n);
        }
        return nodes;
    }
    QStringList ChainTexts() const
    {
        QStringList texts;
        for (TTreeNode* n : Chain())
            texts << n->Text();
        return texts;
    }
    TTreeNode* Piece(const QString& Text) const
    {
        for (TTreeNode* n : Chain())
            if (n->Text() == Text)
                return n;
        ADD_FAILURE() << "no chain piece " << Text.toStdString();
        return nullptr;
    }
    // The pieces a folder path makes: the root, then the names between the
    // delimiters (a quotation mark holds the rest together).
    static QStringList PiecesOf(const QString& Path)
    {
        TStringList pieces;
        pieces.Add(QStringLiteral("/"));
        ExtractStrings(QStringLiteral("/"), QString(), Path, &pieces);
        QStringList texts;
        for (int32_t i = 0; i < pieces.Count(); ++i)
            texts << pieces.Strings(i);
        return texts;
    }

    // Double-clicks the node's text as the user does: the tree is unfolded
    // by its button first and scrolled to the node.
    void DoubleClick(TTreeNode* Node)
    {
        ASSERT_NE(Node, nullptr);
        if (Form->PLocalTree->Height() == Form->ScaleByScreenDpi(23))
            MouseClick(Form->BLocalTree, TPoint(5, 5));
        ProcessEvents();
        QTreeWidgetItem* item = ItemOf(Node);
        ASSERT_NE(item, nullptr);
        Widget()->scrollToItem(item);
        ProcessEvents();
        const QRect r = Widget()->visualItemRect(item);
        ASSERT_TRUE(Widget()->viewport()->rect().contains(r.center())) << "the node is shown";
        const QPoint p = Widget()->viewport()->mapTo(Widget(), QPoint(r.left() + 10, r.center().y()));
        MouseDoubleClick(Tree(), TPoint(p.x(), p.y()));
        ProcessEvents();
    }
    // The tree widget's row of Node.
    QTreeWidgetItem* ItemOf(TTreeNode* Node) const
    {
        QTreeWidgetItem* parent = Node->Parent() ? ItemOf(Node->Parent()) : nullptr;
        for (QTreeWidgetItemIterator it(Widget()); *it; ++it)
            if ((*it)->text(0) == Node->Text() && (*it)->parent() == parent)
                return *it;
        return nullptr;
    }

    void ExpectPanel(int32_t Height, const QString& Caption, const char* What) const
    {
        EXPECT_EQ(Form->PLocalTree->Height(), Height) << What;
        EXPECT_EQ(Form->BLocalTree->Caption(), Caption) << What;
        EXPECT_EQ(Tree()->Top() + Tree()->Height(), Form->PLocalTree->ClientHeight())
            << What << ": the tree follows the panel's height";
    }
    int32_t ExpandedNodes() const
    {
        int32_t count = 0;
        for (TTreeNode* n = Tree()->Items()->GetFirstNode(); n; n = n->GetNext())
            count += n->Expanded() ? 1 : 0;
        return count;
    }

    TTemporaryFolder Home;
    QByteArray SavedHome;
    bool HadHome = false;
};

TEST_F(PathTree, NodesAreDesktopTheDrivesAndTheChainOfTheListedFolder)
{
    MakeFolder(QStringLiteral("one/two"));
    ListDir(QStringLiteral("one/two"));
    const QString path = PathOf(QStringLiteral("one/two"));
    ASSERT_EQ(Shown(), path);

    const QStringList drives = GetLogicalDriveStrings();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.first(), QStringLiteral("/"));
    EXPECT_EQ(TopLevel(), QStringList{QStringLiteral("Desktop")} + drives + QStringList{QStringLiteral("Current Path")});
    EXPECT_EQ(ChainTexts(), PiecesOf(path));
    EXPECT_EQ(ChainTexts().first(), QStringLiteral("/"));
    EXPECT_EQ(ChainTexts().last(), QStringLiteral("two"));

    // Pictures: the form's own, or a shell icon appended after them.
    const int32_t formImages = Form->MaxImageCount;
    auto expectImage = [&](TTreeNode* n, int32_t own) {
        EXPECT_EQ(n->ImageIndex(), n->SelectedIndex()) << n->Text().toStdString();
        EXPECT_TRUE(n->ImageIndex() == own || n->ImageIndex() >= formImages) << n->Text().toStdString();
    };
    expectImage(Top(QStringLiteral("Desktop")), 4);
    for (const QString& d : drives)
        expectImage(Top(d), 3);
    EXPECT_EQ(Top(QStringLiteral("Current Path"))->ImageIndex(), 5);
    EXPECT_EQ(Top(QStringLiteral("Current Path"))->SelectedIndex(), 5);
    for (TTreeNode* n : Chain()) {
        EXPECT_EQ(n->ImageIndex(), 1);
        EXPECT_EQ(n->SelectedIndex(), 1);
    }
    EXPECT_EQ(ExpandedNodes(), 0) << "a new tree is folded";

    // The root alone is a chain of one piece.
    Form->OpenLocalDir(QStringLiteral("/"), QString());
    EXPECT_EQ(ChainTexts(), QStringList{QStringLiteral("/")});
}

TEST_F(PathTree, DoubleClickedNodesOpenTheirFolders)
{
    MakeFolder(QStringLiteral("one/two"));
    struct Case {
        const char* node; // a chain piece, or a top-level node
        bool chain;
        QString opens;
    };
    const Case cases[] = {
        {"one", true, PathOf(QStringLiteral("one"))},
        {"two", true, PathOf(QStringLiteral("one/two"))},
        {"/", true, QStringLiteral("/")},
        {"Current Path", false, PathOf(QStringLiteral("one/two"))},
        {"/", false, QStringLiteral("/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + (c.chain ? " in the chain" : " at the top"));
        ListDir(QStringLiteral("one/two"));
        MakeFile(QStringLiteral("one/two/new.txt")); // shows whether the folder was listed again
        TTreeNode* node = c.chain ? Piece(QString::fromUtf8(c.node)) : Top(QString::fromUtf8(c.node));
        DoubleClick(node);
        EXPECT_EQ(Shown(), c.opens) << c.node;
        EXPECT_EQ(ChainTexts(), PiecesOf(c.opens)) << c.node << ": the tree follows the listing";
        ExpectPanel(23, Collapsed, c.node);
        QFile::remove(PathOf(QStringLiteral("one/two/new.txt")));
        if (HasFailure())
            return;
    }
    ListDir(QStringLiteral("one/two"));
    MakeFile(QStringLiteral("one/two/new.txt"));
    DoubleClick(Top(QStringLiteral("Current Path")));
    EXPECT_TRUE(Row(QStringLiteral("new.txt"))) << "Current Path lists the folder again";
}

TEST_F(PathTree, EveryDriveNodeOpensThatDrive)
{
    const QStringList drives = GetLogicalDriveStrings();
    for (const QString& drive : drives) {
        ListDir();
        DoubleClick(Top(drive));
        EXPECT_EQ(Shown(), drive);
    }
}

TEST_F(PathTree, DesktopOpensTheHomesDesktopOrHomeItself)
{
    const QString desktop = Home.path() + QStringLiteral("/Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    ListDir();
    DoubleClick(Top(QStringLiteral("Desktop")));
    EXPECT_EQ(Shown(), desktop);

    // A home ending in the delimiter is the desktop itself.
    SetHome(Home.path() + QStringLiteral("/"));
    ListDir();
    DoubleClick(Top(QStringLiteral("Desktop")));
    EXPECT_EQ(Shown(), Home.path());

    // Without a home the desktop is "/Desktop", which is not there: nothing
    // is listed, and the panel folds all the same.
    qunsetenv("HOME");
    ListDir();
    DoubleClick(Top(QStringLiteral("Desktop")));
    EXPECT_EQ(Shown(), DirPath());
    ExpectPanel(23, Collapsed, "missing desktop");
}

TEST_F(PathTree, AnApostropheHoldsTheRestOfThePathInOnePiece)
{
    MakeFolder(QStringLiteral("it's/sub/deeper"));
    ListDir(QStringLiteral("it's/sub/deeper"));
    const QStringList chain = ChainTexts();
    ASSERT_EQ(chain, PiecesOf(PathOf(QStringLiteral("it's/sub/deeper"))));
    EXPECT_EQ(chain.last(), QStringLiteral("it's/sub/deeper")) << "the quoted stretch runs to the end";

    DoubleClick(Piece(QStringLiteral("it's/sub/deeper")));
    EXPECT_EQ(Shown(), PathOf(QStringLiteral("it's/sub/deeper")));
    // The piece before it opens the folder that holds "it's".
    DoubleClick(Piece(chain.at(chain.size() - 2)));
    EXPECT_EQ(Shown(), DirPath());
}

TEST_F(PathTree, ManyListingsKeepOnlyTheLastRebuildsIcons)
{
    ASSERT_TRUE(QDir().mkpath(Home.path() + QStringLiteral("/Desktop")));
    const int32_t formImages = Form->MaxImageCount;
    ASSERT_GT(formImages, 0);
    auto shellIcons = [&] {
        std::set<int32_t> indexes;
        for (TTreeNode* n = Tree()->Items()->GetFirstNode(); n; n = n->GetNextSibling())
            if (n->ImageIndex() >= formImages)
                indexes.insert(n->ImageIndex());
        return indexes;
    };
    ListDir();
    // One icon for each of Desktop and the drives that the shell has one for.
    size_t icons = 0;
    for (const QString& place : QStringList{Home.path() + QStringLiteral("/Desktop")} + GetLogicalDriveStrings()) {
        SHFILEINFOW info;
        icons += SHGetFileInfoW(place, info, SHGFI_ICON | SHGFI_SMALLICON) != 0 ? 1 : 0;
    }
    EXPECT_EQ(shellIcons().size(), icons);
    for (int i = 0; i < 20; ++i)
        ListDir();
    const std::set<int32_t> last = shellIcons();
    EXPECT_EQ(last.size(), icons) << "one icon per node";
    EXPECT_EQ(Form->ImageList1->Count(), formImages + int32_t(icons));
    if (!last.empty()) {
        EXPECT_EQ(*last.begin(), formImages);
        EXPECT_EQ(*last.rbegin(), Form->ImageList1->Count() - 1);
    }
}

TEST_F(PathTree, ExpandingAnyNodeEnlargesThePanelCollapsingCurrentPathShrinksIt)
{
    MakeFolder(QStringLiteral("one/two"));
    ListDir(QStringLiteral("one/two"));
    ExpectPanel(23, Collapsed, "at the start");

    // The user opens Current Path by its button.
    TTreeNode* current = Top(QStringLiteral("Current Path"));
    QTreeWidgetItem* item = ItemOf(current);
    ASSERT_NE(item, nullptr);
    Widget()->scrollToItem(item);
    ProcessEvents();
    const QRect r = Widget()->visualItemRect(item);
    const QPoint button = Widget()->viewport()->mapTo(Widget(), QPoint(r.left() - Widget()->indentation() / 2, r.center().y()));
    MouseClick(Tree(), TPoint(button.x(), button.y()));
    ProcessEvents();
    EXPECT_TRUE(current->Expanded());
    ExpectPanel(80, Expanded, "expanded by the button");

    // Folding a piece leaves the panel; folding Current Path shrinks it.
    TTreeNode* first = Chain().front();
    first->Expand(false);
    first->Collapse(false);
    EXPECT_FALSE(first->Expanded());
    ExpectPanel(80, Expanded, "a piece collapsed");
    current->Collapse(false);
    EXPECT_FALSE(current->Expanded()) << "the collapse is allowed";
    ExpectPanel(23, Collapsed, "Current Path collapsed");

    // A piece expanded from code enlarges it too.
    Chain().back()->Parent()->Expand(false);
    ExpectPanel(80, Expanded, "a piece expanded");
}

TEST_F(PathTree, TheButtonUnfoldsOnlyFromTheCollapsedHeight)
{
    MakeFolder(QStringLiteral("one/two"));
    ListDir(QStringLiteral("one/two"));
    const int32_t parents = int32_t(Chain().size()); // Current Path and every piece but the last
    MouseClick(Form->BLocalTree, TPoint(5, 5));
    ProcessEvents();
    ExpectPanel(80, Expanded, "first press");
    EXPECT_EQ(ExpandedNodes(), parents) << "the whole tree unfolds";

    MouseClick(Form->BLocalTree, TPoint(5, 5));
    ProcessEvents();
    ExpectPanel(23, Collapsed, "second press");
    EXPECT_EQ(ExpandedNodes(), 0);

    // At any other height a press folds the panel.
    for (int32_t height : {22, 50}) {
        SCOPED_TRACE("height " + std::to_string(height));
        Form->PLocalTree->SetHeight(height);
        Top(QStringLiteral("Current Path"))->Expand(false);
        Form->PLocalTree->SetHeight(height);
        MouseClick(Form->BLocalTree, TPoint(5, 5));
        ProcessEvents();
        ExpectPanel(23, Collapsed, "a press at another height");
        EXPECT_EQ(ExpandedNodes(), 0);
        if (HasFailure())
            return;
    }
}

TEST_F(PathTree, LeavingThePanelFoldsIt)
{
    MakeFolder(QStringLiteral("one"));
    MakeFile(QStringLiteral("file.txt"));
    ListDir();
    MouseClick(Form->BLocalTree, TPoint(5, 5));
    ProcessEvents();
    ASSERT_GT(ExpandedNodes(), 0);
    Tree()->SetFocus();
    ProcessEvents();
    ASSERT_TRUE(Tree()->Focused());

    // The button is inside the panel: moving to it keeps the panel open.
    Form->BLocalTree->SetFocus();
    ProcessEvents();
    ExpectPanel(80, Expanded, "focus on the button");

    FocusList(Row(QStringLiteral("file.txt")));
    ExpectPanel(23, Collapsed, "focus on the list");
    EXPECT_EQ(ExpandedNodes(), 0);
}

TEST_F(PathTree, HeightsFollowTheScreensResolution)
{
    struct Case {
        int32_t dpi, collapsed, expanded;
    };
    // 23 x 1.5 = 34.5: the exact half goes to the even neighbour.
    for (const Case& c : {Case{144, 34, 120}, Case{120, 29, 100}, Case{96, 23, 80}}) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
        Screen->SetPixelsPerInch(c.dpi);
        MouseClick(Form->BLocalTree, TPoint(5, 5)); // folds: the height is still the 96 dpi one
        ProcessEvents();
        ExpectPanel(c.collapsed, Collapsed, "folded");
        MouseClick(Form->BLocalTree, TPoint(5, 5));
        ProcessEvents();
        ExpectPanel(c.expanded, Expanded, "unfolded");
        Form->PLocalTreeExit(Form->PLocalTree);
        ExpectPanel(c.collapsed, Collapsed, "left");
        if (HasFailure())
            return;
    }
}

TEST_F(PathTree, EnvironmentVariablesAreReadAsSet)
{
    qputenv("TESSARAL_PATH_TREE_TEST", "/some where");
    EXPECT_EQ(Form->GetEnvVariable(QStringLiteral("TESSARAL_PATH_TREE_TEST")), QStringLiteral("/some where"));
    qunsetenv("TESSARAL_PATH_TREE_TEST");
    EXPECT_EQ(Form->GetEnvVariable(QStringLiteral("TESSARAL_PATH_TREE_TEST")), QString());
}

// The listed folder holds 45 folders and, sorted last, "zbig" with 150
// files: more rows than fit, and fewer than "zbig" has. The list starts
// scrolled to the end of "zbig".
class SmallerFolder : public PathTree {
protected:
    void SetUp() override
    {
        PathTree::SetUp();
        for (int i = 0; i < 45; ++i)
            MakeFolder(QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0')));
        for (int i = 0; i < 150; ++i)
            MakeFile(QStringLiteral("zbig/f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
        ListDir(QStringLiteral("zbig"));
    }

    void ScrollToTheEnd()
    {
        MouseWheel(List(), TPoint(100, 100), -120 * 200);
        ProcessEvents();
        ASSERT_GT(List()->TopItemVisualIndex(), 100);
    }

    // The folder's 47 rows from the last page on: every whole row place
    // but the one the thumb leaves below the last row shows a row.
    void ExpectTheLastPageShown()
    {
        // The new listing's repaint is posted while the input is handled.
        ProcessEvents();
        ProcessEvents();
        ASSERT_EQ(Shown(), DirPath());
        const int32_t rows = List()->Items()->Count();
        const int32_t page = List()->VisibleRowCount();
        ASSERT_EQ(rows, 47);
        ASSERT_LT(page + 1, rows) << "the list still scrolls";
        EXPECT_EQ(List()->TopItemVisualIndex(), rows - page + 1);
        EXPECT_EQ(RowsShown(), page - 1);
    }

    // How many whole row places of the list show a row on the window: a
    // place shows one when its name cell holds pixels other than the row's
    // own fill (a name, an icon, tree lines).
    int32_t RowsShown() const
    {
        TTreeListView* list = List();
        const QImage surface = SurfaceOf(list);
        const int32_t height = list->RowHeight();
        const int32_t top = list->TopPos() + list->TopItemVisualIndex() * height;
        // Left of the name column's grid line; the names here are short.
        const int32_t right = list->Columns()->Items(0)->Width() - 5;
        int32_t shown = 0;
        for (int32_t place = 0; place < list->VisibleRowCount(); ++place) {
            const int32_t y0 = top + place * height;
            const QRgb fill = surface.pixel(right, y0 + height / 2);
            bool drawn = false;
            for (int32_t y = y0 + 1; y < y0 + height - 1 && !drawn; ++y)
                for (int32_t x = 1; x < right && !drawn; ++x)
                    drawn = surface.pixel(x, y) != fill;
            shown += drawn ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(SmallerFolder, ItsNodeInThePathTreeShowsItsLastPage)
{
    ScrollToTheEnd();
    DoubleClick(Piece(QFileInfo(DirPath()).fileName()));
    ExpectTheLastPageShown();
}

TEST_F(SmallerFolder, TheParentRowShowsItsLastPageWithTheFolderLeftSelected)
{
    FocusList(Row(QStringLiteral("..")));
    ScrollToTheEnd();
    PostKeyClick(List(), Qt::Key_Return);
    ExpectTheLastPageShown();
    EXPECT_EQ(SelectedRowNames(List()), QStringList{QStringLiteral("zbig")});
}

} // namespace
