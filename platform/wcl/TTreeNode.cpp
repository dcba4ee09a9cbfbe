/*
 * Holds one node and its QTreeWidgetItem, keeping the node's children, its siblings' vector and
 * the widget item in step. Destruction takes the node out of all three. FAlive lets ExpandItem
 * notice when a handler frees the node. Navigation follows the tree's pre-order through GetNext.
 */
#include "platform/wcl/TTreeNode.h"

#include "platform/wcl/TTreeNodes.h"
#include "platform/wcl/TTreeView.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

TTreeNode::TTreeNode(TTreeNodes* Owner, TTreeNode* Parent) : FOwner(Owner), FParent(Parent) {}

TTreeNode::~TTreeNode()
{
    // Children first: each takes its own widget item away.
    while (!FChildren.empty())
        delete FChildren.back();
    // Siblings is read-only, but the node must take itself out of its parent's children or the
    // owner's roots.
    std::vector<TTreeNode*>& siblings = const_cast<std::vector<TTreeNode*>&>(Siblings());
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    delete FItem;
    // Comes after the erase, so that the owner sees whether the parent still has children.
    FOwner->Removed(this);
}

const std::vector<TTreeNode*>& TTreeNode::Siblings() const
{
    return FParent ? FParent->FChildren : FOwner->FRoots;
}

TTreeView* TTreeNode::TreeView() const
{
    return FOwner->Owner();
}

void TTreeNode::SetText(const QString& Value)
{
    FText = Value;
    FItem->setText(0, Value);
}

void TTreeNode::SetImageIndex(int32_t Value)
{
    FImageIndex = Value;
    // The delegate reads the index when it paints, so a repaint is enough.
    TreeView()->Widget()->update();
}

void TTreeNode::SetSelectedIndex(int32_t Value)
{
    FSelectedIndex = Value;
    TreeView()->Widget()->update();
}

bool TTreeNode::Selected() const
{
    return FItem->isSelected();
}

void TTreeNode::SetSelected(bool Value)
{
    if (Value)
        TreeView()->SetSelected(this);
    else
        FItem->setSelected(false);
}

void TTreeNode::SetExpanded(bool Value)
{
    if (Value)
        Expand(false);
    else
        Collapse(false);
}

void TTreeNode::Expand(bool Recurse)
{
    ExpandItem(true, Recurse);
}

void TTreeNode::Collapse(bool Recurse)
{
    ExpandItem(false, Recurse);
}

void TTreeNode::ExpandItem(bool Expand, bool Recurse)
{
    // The handlers may free this node or others.
    std::weak_ptr<void> alive = FAlive;
    TTreeView* view = TreeView();
    if (Expand ? view->CanExpand(this) : view->CanCollapse(this)) {
        // FAlive is destroyed with the node, so an expired copy means a handler freed it and
        // nothing of it may be touched.
        if (alive.expired())
            return;
        // A childless node stays collapsed even when the handler allows the expansion.
        FExpanded = Expand && HasChildren();
        ShowExpanded();
        if (Expand)
            view->Expand(this);
        else
            view->Collapse(this);
    }
    // Children are visited even when this node's handler refused; the size is read each round
    // because handlers may remove children.
    for (size_t i = 0; Recurse && !alive.expired() && i < FChildren.size(); ++i)
        FChildren[i]->ExpandItem(Expand, true);
}

void TTreeNode::ShowExpanded()
{
    // Blocks the widget's expanded and collapsed signals so that setExpanded does not come back
    // through UserExpanded.
    QSignalBlocker blocker(FItem->treeWidget());
    FItem->setExpanded(FExpanded);
}

TTreeNode* TTreeNode::Item(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw ETreeViewError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FChildren[size_t(Index)];
}

int32_t TTreeNode::Level() const
{
    int32_t level = 0;
    // Counts the ancestors: a child of a top-level node gets 1.
    for (TTreeNode* p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

int32_t TTreeNode::Index() const
{
    const std::vector<TTreeNode*>& siblings = Siblings();
    return int32_t(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

int32_t TTreeNode::AbsoluteIndex() const
{
    int32_t index = 0;
    for (TTreeNode* n = FOwner->GetFirstNode(); n && n != this; n = n->GetNext())
        ++index;
    return index;
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    const std::vector<TTreeNode*>& siblings = Siblings();
    size_t i = size_t(Index()) + 1;
    return i < siblings.size() ? siblings[i] : nullptr;
}

TTreeNode* TTreeNode::GetNext() const
{
    if (!FChildren.empty())
        return FChildren.front();
    // Without children, the next node is the next sibling of this node or of its nearest ancestor
    // that has one: for roots A (children B, C) and D, C is followed by D.
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* next = n->GetNextSibling())
            return next;
    return nullptr;
}
