#pragma once
// A node of a tree view: its text, its pictures (ImageIndex, and
// SelectedIndex while it is selected, from the view's Images; both 0 in a
// new node, -1 for none), its
// selected and expanded state, and its child nodes, which it owns.
//
// Expand and Collapse ask the view's OnExpanding / OnCollapsing first, for
// the node and, with Recurse, for every node below it, whatever state the
// node is in; a node without children cannot be expanded.

#include "platform/rtl/TPersistent.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QTreeWidgetItem;
class TTreeNodes;
class TTreeView;

class TTreeNode : public TPersistent {
public:
    ~TTreeNode() override;

    QString ClassName() const override { return QStringLiteral("TTreeNode"); }

    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    int32_t SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int32_t Value);
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }

    bool Selected() const;
    void SetSelected(bool Value);
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);

    // --- Place in the tree
    TTreeNodes* Owner() const { return FOwner; }
    TTreeView* TreeView() const;
    TTreeNode* Parent() const { return FParent; }
    int32_t Count() const { return int32_t(FChildren.size()); }
    bool HasChildren() const { return !FChildren.empty(); }
    // Raises ETreeViewError "List index out of bounds (%d)" for a bad index.
    TTreeNode* Item(int32_t Index) const;
    // 0 for a top-level node.
    int32_t Level() const;
    // The place among its siblings.
    int32_t Index() const;
    // The place in the whole tree's order (each node followed by all the
    // nodes below it).
    int32_t AbsoluteIndex() const;
    TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
    TTreeNode* GetNextSibling() const;
    // The next node in the whole tree's order, nullptr after the last.
    TTreeNode* GetNext() const;

    // Frees the node with the nodes below it.
    void Delete() { delete this; }

private:
    friend class TTreeNodes;
    friend class TTreeView;

    TTreeNode(TTreeNodes* Owner, TTreeNode* Parent);
    const std::vector<TTreeNode*>& Siblings() const;
    void ExpandItem(bool Expand, bool Recurse);
    // Shows the expanded state in the widget.
    void ShowExpanded();

    TTreeNodes* FOwner;
    TTreeNode* FParent;
    std::vector<TTreeNode*> FChildren;
    QTreeWidgetItem* FItem = nullptr;
    QString FText;
    int32_t FImageIndex = 0;
    int32_t FSelectedIndex = 0;
    bool FExpanded = false;
    void* FData = nullptr;
    std::shared_ptr<void> FAlive = std::make_shared<char>();
};
