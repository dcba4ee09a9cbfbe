#pragma once
// One item (row) of a tree-list view: its cells, its children, its
// selection and expansion state.

#include "platform/rtl/TPersistent.h"
#include "platform/rtl/Types.h"
#include "treelist/TFixedBlockPool.h"
#include "treelist/TRecordItemList.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TTreeListRecordItem.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TBitmap;
class TTreeListView;

// Eight bytes for the user of the control; the control never touches them.
union TItemDataRec {
    int64_t i64;
    struct {
        uint32_t lo32;
        uint32_t hi32;
    };
    uint16_t Words[4];
    uint8_t Bytes[8];
    void* p;
    TObject* obj;
};
static_assert(sizeof(TItemDataRec) == 8);

struct TItemHierarchyStackEntry {
    TTreeListItems* list = nullptr;
    int32_t index = 0;
};

// The path from the top level down to one item: entry 0 holds the top-level
// list, entry size-1 the list and index of the item itself. The array's
// length is its capacity.
struct TItemHierarchyStack {
    int32_t size = 0;
    std::vector<TItemHierarchyStackEntry> stack = std::vector<TItemHierarchyStackEntry>(8);
};

class TTreeListItem : public TPersistent, public TPooledAllocation<TTreeListItem> {
public:
    // Raises EAssertionFailed when TreeListView is nil.
    TTreeListItem(TTreeListItem* parent, TTreeListView* TreeListView, const QString& ACaption);
    // Only the list holding the item may free it.
    ~TTreeListItem() override;

    TRecordItemList* RecordItems() const { return F_RecordItems; }
    // Makes the own list hold the objects of list (shared, not copied).
    void SetRecordItems(TRecordItemList* list);
    // The children's list is made when first asked for: most rows never
    // have children, and a list of a million rows then holds no empty
    // list per row.
    TTreeListItems* SubItems() const { return F_SubItems ? F_SubItems : makeSubItems(); }
    // Whether the item has children; makes no list.
    bool HasSubItems() const { return F_SubItems && F_SubItems->Count() > 0; }
    void SetSubItems(TTreeListItems* list);
    int32_t ImageIndex() const { return F_ImageIndex; }
    void SetImageIndex(int32_t value) { F_ImageIndex = value; }
    TBitmap* ImageBitmap() const { return F_ImageBitmap; }
    void SetImageBitmap(TBitmap* value) { F_ImageBitmap = value; }
    QString Text() const;
    void SetText(const QString& value);
    bool Selected() const { return F_Selected; }
    void SetSelected(bool Value);

    TTreeListItem* Parent() const { return F_Parent; }
    TTreeListView* TreeListView() const { return F_TreeListView; }
    int32_t Indent() const { return F_Indent; }
    bool Expanded() const { return F_Expanded; }
    void SetExpanded(bool value);
    bool MouseSelected() const { return F_MouseSelected; }
    void SetMouseSelected(bool Value);

    QString RecordItemsText(int32_t i) const { return GetRecordItemsText(i); }
    // The same text without a copy, for readers that only look at it; the
    // empty text past the last cell, the list's index error below 0.
    const QString& CellText(int32_t i) const;
    QString GetRecordItemsText(int32_t i) const;
    // Creates the missing cells up to i.
    void SetRecordItemsText(int32_t i, const QString& AValue);

    // What the user sees: during a rubber band the selection xor the mark.
    bool SeemsSelected() const;
    void Expand();
    void Collapse();

    // Walks of the tree; none of them wraps around.
    TTreeListItems* ParentItems() const;
    TTreeListItem* GetParentInList(TTreeListItems* List = nullptr);
    TTreeListItem* GetNextItemIgnoringChildren();
    TTreeListItem* GetNextItem();
    TTreeListItem* GetPrevItem();
    TTreeListItem* GetLastSubSubItem();
    TTreeListItem* GetLastVisibleSubSubItem();
    TTreeListItem* GetNextVisibleItem(int32_t Delta);
    TTreeListItem* GetPrevVisibleItem(int32_t Delta);

    void GetParentHierarchyStack(TItemHierarchyStack& stack);
    // The item after this one in tree order, keeping stack in step; nil after
    // the last. Raises EAssertionFailed unless stack's top is this item.
    TTreeListItem* GetNextFromHierarchyStack(TItemHierarchyStack& stack, bool mustBeVisible);

    // Geometry in the view's client coordinates.
    TRect getBounds(int32_t column);
    TRect getMaxTextBounds(int32_t column);
    TTreeListItem* GetItemAtPos(TTreeListView* listView, int32_t TestY, int32_t& startY);
    TTreeListRecordItem* GetRecordItemAtPos(TTreeListView* listView, int32_t TestX);
    int32_t GetMaxColumnWidth(int32_t id);

    // Draws the row into the view's back buffer.
    void Paint(const TItemHierarchyStack& hierarchyStack);

    QString ClassName() const override { return QStringLiteral("TTreeListItem"); }
    // Unique to this item for the whole run, also after its memory is reused.
    uint64_t Serial() const { return F_Serial; }

    TItemDataRec data{};

protected:
    int32_t F_ImageIndex = 0;
    // The item's index in its list when last numbered; checked before use.
    int32_t F_IndexHint = -1;
    TBitmap* F_ImageBitmap = nullptr;
    mutable TTreeListItems* F_SubItems = nullptr;
    TRecordItemList* F_RecordItems = nullptr;
    bool F_Expanded = false;
    bool F_Selected = false;
    bool F_MouseSelected = false;
    int32_t F_Indent = 0;
    TTreeListItem* F_Parent = nullptr;
    TTreeListView* F_TreeListView = nullptr;
    uint64_t F_Serial = 0;

private:
    TTreeListItems* makeSubItems() const;
    void teardown();
    void freeLists();
    // For an item taken out of its view with every other one: it forgets
    // the view, so that freeing it later tells no view, and hands its
    // children over to be freed the same way.
    std::vector<void*> leaveView();
    void invalidateRow();
    // Tells the view's sorting that the item's cells changed.
    void cellsChanged();
    void AssignCaptions(const QStringList& captions);
    void SetSelectionFlags(bool aSelected, bool aMouseSelected);
    int32_t getTextOffset(int32_t column);
    int32_t getButtonLeft();
    // The first cell's picture and text, then its tree lines and button.
    void paintFirstColumn(const TItemHierarchyStack& hierarchyStack, const TRect& cellRect, bool isMarkCell);
    void paintTreeLines(const TItemHierarchyStack& hierarchyStack, const TRect& cellRect);

    friend class TDetachedItems;
    friend class TTreeListItems;
    friend class TTreeListRecordItem;
    friend class TTreeListView;
};
