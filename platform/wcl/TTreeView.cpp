/*
 * Shows the nodes in a single-column QTreeWidget, each node owning one item whose NodeRole data
 * holds the node's address. A delegate draws each node's picture from the image list at paint
 * time, and an event filter on the viewport raises DblClick. When the user expands or collapses an
 * item, the widget's signal goes to UserExpanded. That puts the item back and lets the node's
 * ExpandItem ask the handlers, so changes by the user and by code take the same path.
 */
#include "platform/wcl/TTreeView.h"

#include "platform/rtl/ComponentReference.h"
#include "platform/wcl/Guarded.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/WidgetColors.h"

#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// The item data that holds the node an item shows.
constexpr int NodeRole = Qt::UserRole;

TTreeNode* NodeOfData(const QVariant& Data)
{
    // An item without this data yields 0, that is nullptr.
    return reinterpret_cast<TTreeNode*>(Data.value<quintptr>());
}

} // namespace

// Draws each node's picture from the view's image list as it is now, so a
// change of the list shows without touching the nodes.
class TTreeView::Delegate : public QStyledItemDelegate {
public:
    Delegate(TTreeView* View, QObject* Parent) : QStyledItemDelegate(Parent), FView(View) {}

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        TImageList* images = FView->Images();
        if (!images)
            return;
        TTreeNode* node = NodeOfData(Index.data(NodeRole));
        if (!node)
            return;
        // Picks SelectedIndex while the item is drawn selected, ImageIndex otherwise.
        bool selected = Option->state & QStyle::State_Selected;
        QImage picture = images->Picture(selected ? node->SelectedIndex() : node->ImageIndex());
        // A null image leaves the option as the base delegate made it.
        if (picture.isNull())
            return;
        QPixmap pixmap = QPixmap::fromImage(picture);
        QIcon icon;
        // The same picture selected: not tinted by the style.
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(pixmap, QIcon::Selected);
        Option->icon = icon;
        // The decoration takes the picture's own size.
        Option->decorationSize = pixmap.size();
        Option->features |= QStyleOptionViewItem::HasDecoration;
    }

private:
    TTreeView* FView;
};

// Double clicks land on the view's viewport, not on the view itself.
class TTreeView::Viewport : public QObject {
public:
    Viewport(TTreeView* View, QObject* Parent) : QObject(Parent), FView(View) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton)
            Guarded(FView, [this] { FView->DblClick(); })();
        // The event still goes on to the widget, which expands or collapses the item only after
        // DblClick has run.
        return QObject::eventFilter(Watched, Event);
    }

private:
    TTreeView* FView;
};

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner, new QTreeWidget), FItems(new TTreeNodes(this))
{
    SetTabStop(true);
    SetBounds(0, 0, 121, 97);
    auto* tree = static_cast<QTreeWidget*>(Widget());
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setIndentation(FIndent);
    // The delegate and the filter are parented to the tree, so Qt deletes them with it.
    tree->setItemDelegate(new Delegate(this, tree));
    tree->viewport()->installEventFilter(new Viewport(this, tree));
    // Both connections use the tree as context object, so they end with the widget.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                     Guarded(this, [this](QTreeWidgetItem* item) { UserExpanded(item, true); }));
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                     Guarded(this, [this](QTreeWidgetItem* item) { UserExpanded(item, false); }));
    SetColor(clWindow);
    ApplyColors();
}

TTreeView::~TTreeView()
{
    // The nodes take their widget items with them while the widget exists.
    FItems.reset();
}

QTreeWidgetItem* TTreeView::NewItem(TTreeNode* Node)
{
    auto* item = new QTreeWidgetItem;
    item->setData(0, NodeRole, QVariant::fromValue(quintptr(Node)));
    return item;
}

TTreeNode* TTreeView::NodeOf(const QTreeWidgetItem* Item)
{
    return Item ? NodeOfData(Item->data(0, NodeRole)) : nullptr;
}

TTreeNode* TTreeView::Selected() const
{
    QList<QTreeWidgetItem*> items = static_cast<QTreeWidget*>(Widget())->selectedItems();
    return items.isEmpty() ? nullptr : NodeOf(items.front());
}

void TTreeView::SetSelected(TTreeNode* Node)
{
    auto* tree = static_cast<QTreeWidget*>(Widget());
    if (Node) {
        // setCurrentItem also moves the widget's current item; setSelected then makes sure the
        // item is selected.
        tree->setCurrentItem(Node->FItem);
        Node->FItem->setSelected(true);
    } else {
        tree->clearSelection();
    }
}

void TTreeView::SetImages(TImageList* Value)
{
    ReferTo(this, FImages, Value);
    // Repaints so that the delegate picks up the new list.
    static_cast<QTreeWidget*>(Widget())->viewport()->update();
}

void TTreeView::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    DropReference(FImages, AComponent, Operation);
}

void TTreeView::SetIndent(int32_t Value)
{
    FIndent = Value;
    static_cast<QTreeWidget*>(Widget())->setIndentation(Value);
}

// By index: the handlers may free nodes.
void TTreeView::FullExpand()
{
    // Each root expands with Recurse, so the handlers are asked for every node in the tree.
    for (size_t i = 0; i < FItems->FRoots.size(); ++i)
        FItems->FRoots[i]->Expand(true);
}

void TTreeView::FullCollapse()
{
    for (size_t i = 0; i < FItems->FRoots.size(); ++i)
        FItems->FRoots[i]->Collapse(true);
}

bool TTreeView::CanExpand(TTreeNode* Node)
{
    // Allowed unless a handler clears the flag; with no handler every request passes.
    bool allow = true;
    if (OnExpanding)
        OnExpanding(this, Node, allow);
    return allow;
}

bool TTreeView::CanCollapse(TTreeNode* Node)
{
    bool allow = true;
    if (OnCollapsing)
        OnCollapsing(this, Node, allow);
    return allow;
}

void TTreeView::Expand(TTreeNode* Node)
{
    if (OnExpanded)
        OnExpanded(this, Node);
}

void TTreeView::Collapse(TTreeNode* Node)
{
    if (OnCollapsed)
        OnCollapsed(this, Node);
}

void TTreeView::UserExpanded(QTreeWidgetItem* Item, bool Expanded)
{
    TTreeNode* node = NodeOf(Item);
    if (!node || node->FExpanded == Expanded)
        return;
    // Undone until the handlers have been asked.
    node->ShowExpanded();
    // For example, clicking a collapsed node's button shows it expanded and fires itemExpanded.
    // ShowExpanded folds it back, and only if OnExpanding allows does ExpandItem open it and fire
    // OnExpanded.
    node->ExpandItem(Expanded, false);
}

void TTreeView::ApplyColors()
{
    SetWidgetColors(Widget(), Color(), Font()->Color());
}

void TTreeView::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // The arrows move within the tree, not to the next control.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        // Answered here without the base class seeing the message.
        return;
    }
    // The colors are reapplied before the base class handles the change.
    if (Message.Msg == CM_COLORCHANGED || Message.Msg == CM_FONTCHANGED)
        ApplyColors();
    TWinControl::Dispatch(Message);
}
