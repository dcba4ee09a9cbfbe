#pragma once
// The nodes of a tree view. It owns the top-level nodes (and through them
// every node); Count and Item run over the whole tree in its order, each
// node followed by all the nodes below it.

#include "platform/rtl/Exception.h"
#include "platform/rtl/TPersistent.h"

#include <QString>
#include <cstdint>
#include <vector>

TESSARAL_EXCEPTION(ETreeViewError, Exception)

class TTreeNode;
class TTreeView;

class TTreeNodes : public TPersistent {
public:
    explicit TTreeNodes(TTreeView* Owner);
    ~TTreeNodes() override;

    QString ClassName() const override { return QStringLiteral("TTreeNodes"); }

    TTreeView* Owner() const { return FOwner; }
    // Adds a node after the last sibling of Sibling (at the top level when
    // Sibling is nullptr).
    TTreeNode* Add(TTreeNode* Sibling, const QString& S);
    // Adds a node after the last child of Parent (at the top level when
    // Parent is nullptr).
    TTreeNode* AddChild(TTreeNode* Parent, const QString& S);
    // Frees every node.
    void Clear();
    void Delete(TTreeNode* Node);
    // Nested; the view shows the changes once the outermost bracket ends.
    void BeginUpdate();
    void EndUpdate();

    int32_t Count() const;
    // Raises ETreeViewError "List index out of bounds (%d)" for a bad index.
    TTreeNode* Item(int32_t Index) const;
    TTreeNode* operator[](int32_t Index) const { return Item(Index); }
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }

private:
    friend class TTreeNode;
    friend class TTreeView;

    TTreeNode* AddNode(TTreeNode* Parent, const QString& S);
    void Removed(TTreeNode* Node);

    TTreeView* FOwner;
    std::vector<TTreeNode*> FRoots;
    int32_t FUpdateCount = 0;
};
