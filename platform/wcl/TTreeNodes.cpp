/*
 * Creates nodes with their widget items and frees them. Counts nested update brackets that switch
 * the widget's painting off. Counts and indexes nodes by walking the whole tree in order through
 * GetNext.
 */
#include "platform/wcl/TTreeNodes.h"

#include "platform/wcl/TTreeNode.h"
#include "platform/wcl/TTreeView.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

TTreeNodes::TTreeNodes(TTreeView* Owner) : FOwner(Owner) {}

TTreeNodes::~TTreeNodes()
{
    Clear();
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const QString& S)
{
    return AddNode(Sibling ? Sibling->Parent() : nullptr, S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const QString& S)
{
    return AddNode(Parent, S);
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* Parent, const QString& S)
{
    auto* node = new TTreeNode(this, Parent);
    // The item carries the node's address, so the view can find the node from the widget's
    // signals.
    node->FItem = TTreeView::NewItem(node);
    node->SetText(S);
    if (Parent) {
        Parent->FChildren.push_back(node);
        Parent->FItem->addChild(node->FItem);
    } else {
        FRoots.push_back(node);
        static_cast<QTreeWidget*>(FOwner->Widget())->addTopLevelItem(node->FItem);
    }
    return node;
}

void TTreeNodes::Clear()
{
    BeginUpdate();
    // Each root's destructor erases it from FRoots, so the loop ends.
    while (!FRoots.empty())
        delete FRoots.back();
    EndUpdate();
}

void TTreeNodes::Delete(TTreeNode* Node)
{
    delete Node;
}

void TTreeNodes::Removed(TTreeNode* Node)
{
    // A parent left without children is not expanded any more.
    if (TTreeNode* parent = Node->Parent(); parent && !parent->HasChildren())
        parent->FExpanded = false;
}

void TTreeNodes::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        FOwner->Widget()->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate()
{
    // Surplus EndUpdate calls are ignored; the count never goes below 0.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        FOwner->Widget()->setUpdatesEnabled(true);
}

int32_t TTreeNodes::Count() const
{
    int32_t count = 0;
    // Walks every node, so the cost grows with the tree, and Item does the same.
    for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
        ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(int32_t Index) const
{
    if (Index >= 0) {
        int32_t i = 0;
        for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext(), ++i)
            if (i == Index)
                return n;
    }
    // Reached for a negative index and for one at or beyond the node count.
    throw ETreeViewError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}
