/*
 * Tests a tree view wrapper over QTreeWidget. The fixture builds six nodes: Desktop and C: as
 * top-level siblings, and Current Path with a chain of three nodes below it. OnExpanding and
 * OnCollapsing log each node asked about and answer with AllowExpand and AllowCollapse. The
 * helpers find a node's Qt item by its text, which relies on every text being unique, and turn its
 * row into click points. The tests cover tree order, freeing nodes, expanding by mouse, keys and
 * code, handlers that free nodes, double clicks, selection, pictures and indent.
 */
#include "ColourStrip.h"
#include "ImageProbe.h"
#include "support/WclTest.h"

#include "platform/wcl/TImageList.h"
#include "platform/wcl/TTreeView.h"

#include <QTreeWidget>

#include <string>
#include <vector>

class TTreeViewTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Tree = new TTreeView(Form);
        Tree->SetParent(Form);
        Tree->SetBounds(10, 10, 300, 250);
        // Desktop, C:, Current Path > home > ann > docs
        Desktop = Tree->Items()->Add(nullptr, QStringLiteral("Desktop"));
        // Add with an existing node makes a sibling at that node's level, so C: becomes the second
        // top-level node.
        Drive = Tree->Items()->Add(Desktop, QStringLiteral("C:"));
        Current = Tree->Items()->Add(nullptr, QStringLiteral("Current Path"));
        Home = Tree->Items()->AddChild(Current, QStringLiteral("home"));
        Ann = Tree->Items()->AddChild(Home, QStringLiteral("ann"));
        Docs = Tree->Items()->AddChild(Ann, QStringLiteral("docs"));
        Tree->OnExpanding = [this](TObject* Sender, TTreeNode* Node, bool& Allow) {
            EXPECT_EQ(Sender, Tree);
            Log.push_back("expanding " + Node->Text().toStdString());
            Allow = AllowExpand;
        };
        Tree->OnCollapsing = [this](TObject*, TTreeNode* Node, bool& Allow) {
            Log.push_back("collapsing " + Node->Text().toStdString());
            Allow = AllowCollapse;
        };
    }
    QTreeWidget* Widget() const { return static_cast<QTreeWidget*>(Tree->Widget()); }
    // Returns the last item whose first column matches the node's text, or nullptr when none
    // matches.
    QTreeWidgetItem* ItemOf(TTreeNode* Node) const
    {
        QTreeWidgetItem* found = nullptr;
        for (QTreeWidgetItemIterator it(Widget()); *it; ++it)
            if ((*it)->text(0) == Node->Text())
                found = *it;
        return found;
    }
    // A point of the node's row in the tree's client coordinates: on its
    // expand button, or on its text.
    TPoint ButtonOf(TTreeNode* Node) const
    {
        QRect r = Widget()->visualItemRect(ItemOf(Node));
        // visualItemRect is in viewport coordinates. Half an indentation left of the row lands on
        // the expand button, and mapTo moves the point into the tree widget's coordinates.
        QPoint p = Widget()->viewport()->mapTo(Widget(), QPoint(r.left() - Widget()->indentation() / 2, r.center().y()));
        return TPoint(p.x(), p.y());
    }
    TPoint TextOf(TTreeNode* Node) const
    {
        QRect r = Widget()->visualItemRect(ItemOf(Node));
        // A point 30 px right of the row's left edge, used to hit the node's text.
        QPoint p = Widget()->viewport()->mapTo(Widget(), QPoint(r.left() + 30, r.center().y()));
        return TPoint(p.x(), p.y());
    }
    std::vector<bool> ExpandedStates() const
    {
        std::vector<bool> states;
        for (TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext()) {
            states.push_back(n->Expanded());
            // Each node's Expanded must agree with its Qt item.
            EXPECT_EQ(ItemOf(n)->isExpanded(), n->Expanded()) << n->Text().toStdString();
        }
        return states;
    }

    TTreeView* Tree = nullptr;
    // These pointers are set in SetUp before any test uses them.
    TTreeNode *Desktop, *Drive, *Current, *Home, *Ann, *Docs;
    bool AllowExpand = true;
    bool AllowCollapse = true;
    std::vector<std::string> Log;
};

TEST_F(TTreeViewTest, NodesRunInTreeOrder)
{
    TTreeNodes* items = Tree->Items();
    ASSERT_EQ(items->Count(), 6);
    std::vector<TTreeNode*> expected{Desktop, Drive, Current, Home, Ann, Docs};
    for (int32_t i = 0; i < items->Count(); ++i) {
        EXPECT_EQ(items->Item(i), expected[size_t(i)]) << i;
        // AbsoluteIndex equals the node's position in the flat tree order.
        EXPECT_EQ(expected[size_t(i)]->AbsoluteIndex(), i);
    }
    EXPECT_EQ(Docs->Level(), 3);
    EXPECT_EQ(Docs->Parent(), Ann);
    // C: is second among the top-level siblings, at index 1.
    EXPECT_EQ(Drive->Index(), 1);
    EXPECT_EQ(Drive->GetNextSibling(), Current);
    EXPECT_EQ(Docs->GetNext(), nullptr);
    EXPECT_EQ(Current->Item(0), Home);
    // Index 6 is one past the last node.
    EXPECT_THROW(items->Item(6), ETreeViewError);
    EXPECT_THROW(items->Item(-1), ETreeViewError);
    EXPECT_THROW(Current->Item(1), ETreeViewError);
    // Desktop, C: and Current Path are top level.
    EXPECT_EQ(Widget()->topLevelItemCount(), 3);
}

TEST_F(TTreeViewTest, DeleteAndClearFreeTheNodesBelowToo)
{
    // Deleting Home frees it and its two descendants: 6 - 3 = 3.
    Home->Delete();
    EXPECT_EQ(Tree->Items()->Count(), 3);
    EXPECT_FALSE(Current->HasChildren());
    EXPECT_EQ(ItemOf(Current)->childCount(), 0);
    Tree->Items()->BeginUpdate();
    Tree->Items()->Clear();
    Tree->Items()->EndUpdate();
    EXPECT_EQ(Tree->Items()->Count(), 0);
    EXPECT_EQ(Tree->Items()->GetFirstNode(), nullptr);
    EXPECT_EQ(Widget()->topLevelItemCount(), 0);
    // EndUpdate turns widget updates back on.
    EXPECT_TRUE(Widget()->updatesEnabled());
}

TEST_F(TTreeViewTest, ClickingTheButtonAsksBeforeExpandingAndCollapsing)
{
    struct Case {
        bool Allow;
        bool ExpandedAfter;
    };
    // Refused first, then allowed; each click asks exactly once.
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.Allow ? "expand allowed" : "expand refused"));
        AllowExpand = c.Allow;
        Log.clear();
        MouseClick(Tree, ButtonOf(Current));
        EXPECT_EQ(Log, std::vector<std::string>{"expanding Current Path"});
        EXPECT_EQ(Current->Expanded(), c.ExpandedAfter);
        EXPECT_EQ(ItemOf(Current)->isExpanded(), c.ExpandedAfter);
        // Later cases depend on the state left by earlier ones, so the test stops at the first
        // failure.
        if (HasFailure())
            return;
    }
    // Current is expanded now, so a refused collapse leaves it expanded.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.Allow ? "collapse allowed" : "collapse refused"));
        AllowCollapse = c.Allow;
        Log.clear();
        MouseClick(Tree, ButtonOf(Current));
        EXPECT_EQ(Log, std::vector<std::string>{"collapsing Current Path"});
        EXPECT_EQ(Current->Expanded(), c.ExpandedAfter);
        EXPECT_EQ(ItemOf(Current)->isExpanded(), c.ExpandedAfter);
        if (HasFailure())
            return;
    }
}

TEST_F(TTreeViewTest, TheNodeIsStillCollapsedWhileExpandingIsAsked)
{
    std::vector<bool> seen;
    Tree->OnExpanding = [&](TObject*, TTreeNode* Node, bool&) {
        seen.push_back(Node->Expanded());
        seen.push_back(ItemOf(Node)->isExpanded());
    };
    Tree->OnCollapsing = [&](TObject*, TTreeNode* Node, bool&) {
        seen.push_back(Node->Expanded());
        seen.push_back(ItemOf(Node)->isExpanded());
    };
    MouseClick(Tree, ButtonOf(Current));
    MouseClick(Tree, ButtonOf(Current));
    // When asked to expand, the node and its item still read collapsed; when asked to collapse,
    // both still read expanded.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
}

TEST_F(TTreeViewTest, KeysExpandAndCollapseThroughTheEvents)
{
    Tree->SetSelected(Current);
    Tree->SetFocus();
    AllowExpand = false;
    // Right on the selected, collapsed node asks to expand it.
    KeyClick(Tree, Qt::Key_Right);
    EXPECT_FALSE(Current->Expanded());
    AllowExpand = true;
    KeyClick(Tree, Qt::Key_Right);
    EXPECT_TRUE(Current->Expanded());
    KeyClick(Tree, Qt::Key_Left);
    EXPECT_FALSE(Current->Expanded());
    EXPECT_EQ(Log, (std::vector<std::string>{"expanding Current Path", "expanding Current Path", "collapsing Current Path"}));
}

TEST_F(TTreeViewTest, FullExpandAndFullCollapseAskForEveryNode)
{
    // Every node is asked in tree order, even those without children.
    Tree->FullExpand();
    EXPECT_EQ(Log, (std::vector<std::string>{"expanding Desktop", "expanding C:", "expanding Current Path", "expanding home",
                                             "expanding ann", "expanding docs"}));
    // Only nodes with children can be expanded.
    EXPECT_EQ(ExpandedStates(), (std::vector<bool>{false, false, true, true, true, false}));

    Log.clear();
    AllowCollapse = false;
    Tree->FullCollapse();
    // All six nodes are asked even though each one refuses.
    EXPECT_EQ(Log.size(), 6u);
    EXPECT_EQ(ExpandedStates(), (std::vector<bool>{false, false, true, true, true, false}));

    AllowCollapse = true;
    Tree->FullCollapse();
    EXPECT_EQ(ExpandedStates(), (std::vector<bool>(6, false)));

    // Refused for one node: the nodes below it still expand.
    Log.clear();
    // Home alone refuses, yet the node below it still expands, giving {false, false, true, false,
    // true, false}.
    Tree->OnExpanding = [](TObject*, TTreeNode* Node, bool& Allow) { Allow = Node->Text() != QStringLiteral("home"); };
    Tree->FullExpand();
    EXPECT_EQ(ExpandedStates(), (std::vector<bool>{false, false, true, false, true, false}));
}

TEST_F(TTreeViewTest, HandlersMayFreeNodesWhileTheTreeExpands)
{
    Tree->OnExpanding = [this](TObject*, TTreeNode* Node, bool& Allow) {
        Log.push_back("expanding " + Node->Text().toStdString());
        // Home frees itself while it is being asked. The walk asks no later node, and three nodes
        // remain.
        if (Node == Home)
            Home->Delete();
        Allow = true;
    };
    Tree->FullExpand();
    EXPECT_EQ(Log, (std::vector<std::string>{"expanding Desktop", "expanding C:", "expanding Current Path", "expanding home"}));
    EXPECT_EQ(Tree->Items()->Count(), 3);
    // Its last child gone, Current Path is not expanded any more.
    EXPECT_FALSE(Current->Expanded());

    Tree->Items()->AddChild(Current, QStringLiteral("tmp"));
    // Current is expanded again so that FullCollapse has something to collapse.
    Current->Expand(false);
    Log.clear();
    Tree->OnCollapsing = [this](TObject*, TTreeNode* Node, bool&) {
        Log.push_back("collapsing " + Node->Text().toStdString());
        // Clearing the tree inside the first collapsing handler ends the walk after Desktop.
        Tree->Items()->Clear();
    };
    Tree->FullCollapse();
    EXPECT_EQ(Log, std::vector<std::string>{"collapsing Desktop"});
    EXPECT_EQ(Tree->Items()->Count(), 0);
}

TEST_F(TTreeViewTest, ExpandedAndCollapsedComeAfterTheChange)
{
    std::vector<std::string> after;
    Tree->OnExpanded = [&](TObject*, TTreeNode* Node) {
        EXPECT_TRUE(Node->Expanded());
        after.push_back("expanded " + Node->Text().toStdString());
    };
    Tree->OnCollapsed = [&](TObject*, TTreeNode* Node) { after.push_back("collapsed " + Node->Text().toStdString()); };
    Current->SetExpanded(true);
    Current->SetExpanded(false);
    AllowExpand = false;
    // A refused expand changes nothing and fires no OnExpanded.
    Current->Expand(false);
    EXPECT_EQ(after, (std::vector<std::string>{"expanded Current Path", "collapsed Current Path"}));
    EXPECT_FALSE(Current->Expanded());
}

TEST_F(TTreeViewTest, ADoubleClickSelectsTheNodeAndFiresOnDblClick)
{
    TTreeNode* selectedAtDblClick = nullptr;
    int dblClicks = 0;
    Tree->OnDblClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Tree);
        ++dblClicks;
        selectedAtDblClick = Tree->Selected();
    };
    MouseDoubleClick(Tree, TextOf(Drive));
    EXPECT_EQ(dblClicks, 1);
    EXPECT_EQ(selectedAtDblClick, Drive);
    EXPECT_TRUE(Drive->Selected());
    EXPECT_FALSE(Desktop->Selected());

    // The handler may rebuild the tree.
    Tree->OnDblClick = [this](TObject*) {
        Tree->Items()->Clear();
        Tree->Items()->Add(nullptr, QStringLiteral("again"));
    };
    MouseDoubleClick(Tree, TextOf(Current));
    EXPECT_EQ(Tree->Items()->Count(), 1);
    // After the handler rebuilds the tree, no node is selected.
    EXPECT_EQ(Tree->Selected(), nullptr);
}

TEST_F(TTreeViewTest, SelectingANodeFromCode)
{
    Tree->SetSelected(Ann);
    EXPECT_EQ(Tree->Selected(), Ann);
    EXPECT_TRUE(Ann->Selected());
    // Selecting through the node moves the tree's selection away from the node selected before.
    Home->SetSelected(true);
    EXPECT_FALSE(Ann->Selected());
    EXPECT_EQ(Tree->Selected(), Home);
    Home->SetSelected(false);
    EXPECT_EQ(Tree->Selected(), nullptr);
}

TEST_F(TTreeViewTest, NodesShowTheirPicturesAndTheSelectedPictureWhenSelected)
{
    auto bitmap = ColourStrip({clRed, clLime, clBlue});
    auto* images = new TImageList(Form);
    // The test expects pictures 0, 1 and 2 in red, green and blue.
    images->Add(bitmap.get(), nullptr);
    Tree->SetImages(images);
    Desktop->SetImageIndex(1);
    Desktop->SetSelectedIndex(2);
    Drive->SetImageIndex(-1);

    auto rowImage = [this](TTreeNode* node) {
        QRect r = Widget()->visualItemRect(ItemOf(node));
        return Widget()->viewport()->grab(r).toImage();
    };
    auto count = [](const QImage& image, QRgb colour) { return BoxOf(image, colour).Count; };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    QImage desktop = rowImage(Desktop);
    // Desktop shows picture 1, green, and not its selected picture.
    EXPECT_EQ(count(desktop, green), 256);
    EXPECT_EQ(count(desktop, blue), 0);
    // Current has no index set and shows picture 0, red; Drive's -1 shows no picture.
    EXPECT_EQ(count(rowImage(Current), red), 256);
    EXPECT_EQ(count(rowImage(Drive), red) + count(rowImage(Drive), green) + count(rowImage(Drive), blue), 0);

    Tree->SetSelected(Desktop);
    desktop = rowImage(Desktop);
    EXPECT_EQ(count(desktop, blue), 256);
    EXPECT_EQ(count(desktop, green), 0);

    // Freeing the image list leaves the nodes without pictures.
    delete images;
    EXPECT_EQ(Tree->Images(), nullptr);
    EXPECT_EQ(count(rowImage(Current), red), 0);
}

TEST_F(TTreeViewTest, IndentSetsTheStepOfEachLevel)
{
    // Expanded so that the Home and the node below it have visible rows.
    Tree->FullExpand();
    for (int32_t indent : {19, 30}) {
        Tree->SetIndent(indent);
        int home = Widget()->visualItemRect(ItemOf(Home)).left();
        int ann = Widget()->visualItemRect(ItemOf(Ann)).left();
        // The node below Home is one level deeper, so their left edges differ by exactly the
        // indent.
        EXPECT_EQ(ann - home, indent);
    }
    EXPECT_EQ(Tree->Indent(), 30);
}
