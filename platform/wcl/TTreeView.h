#pragma once
// A tree view: nodes with text and pictures that expand and collapse.
//
// OnExpanding and OnCollapsing come before a node expands or collapses,
// whether the user asked (by the node's button, a double click or the
// keyboard) or code did; clearing the flag keeps the node as it is.
// OnExpanded and OnCollapsed follow the change. The handlers may free
// nodes, also the one asked about.
// OnDblClick fires before the double click's own expanding or collapsing.

#include "platform/wcl/TTreeNode.h"
#include "platform/wcl/TTreeNodes.h"
#include "platform/wcl/TWinControl.h"

#include <cstdint>
#include <functional>
#include <memory>

class TImageList;
class QTreeWidgetItem;

using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TTreeView : public TWinControl {
public:
    explicit TTreeView(TComponent* AOwner);
    ~TTreeView() override;

    QString ClassName() const override { return QStringLiteral("TTreeView"); }

    TTreeNodes* Items() const { return FItems.get(); }
    // The selected node, nullptr when none is.
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* Node);
    // The pictures of the nodes (not owned).
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    // The indentation of each level in pixels.
    int32_t Indent() const { return FIndent; }
    void SetIndent(int32_t Value);

    void FullExpand();
    void FullCollapse();

    TTVExpandingEvent OnExpanding;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnExpanded;
    TTVExpandedEvent OnCollapsed;

protected:
    virtual bool CanExpand(TTreeNode* Node);
    virtual bool CanCollapse(TTreeNode* Node);
    virtual void Expand(TTreeNode* Node);
    virtual void Collapse(TTreeNode* Node);
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    class Viewport;
    class Delegate;

    // A widget item that stands for Node, and the node of an item.
    static QTreeWidgetItem* NewItem(TTreeNode* Node);
    static TTreeNode* NodeOf(const QTreeWidgetItem* Item);
    // The user expanded or collapsed Item in the widget.
    void UserExpanded(QTreeWidgetItem* Item, bool Expanded);
    void ApplyColors();

    std::unique_ptr<TTreeNodes> FItems;
    TImageList* FImages = nullptr;
    int32_t FIndent = 19;
};
