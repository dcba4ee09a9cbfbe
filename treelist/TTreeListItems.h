#pragma once
// The owning list of the items of one level of a tree-list view.

#include "platform/rtl/TSet.h"
#include "treelist/TFixedBlockPool.h"
#include "treelist/TObjectList.h"
#include "treelist/TTreeListSortKeys.h"
#include "treelist/TTreeListSortState.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TTreeListItem;
class TTreeListRecordItem;
class TTreeListView;

// Whether row counts and row indexes include the children of collapsed items.
enum TRealItemCountingOption { ricCountCollapsedsubItems };
using TRealItemCounting = TSet<TRealItemCountingOption>;

// The comparison a level is sorted with: <0, 0, >0.
using TTreeListItemCompare = std::function<int32_t(TTreeListItem* item1, TTreeListItem* item2)>;

// The pauses of a sort that lets its caller work: Due is told how many
// comparisons were made since it was last asked and says whether to pause
// now; Pause, run while every item stands in its list once, says whether
// to go on.
class TSortPauses {
public:
    virtual bool Due(int32_t Work) = 0;
    virtual bool Pause() = 0;

protected:
    ~TSortPauses() = default;
};

class TTreeListItems : public TObjectList, public TPooledAllocation<TTreeListItems> {
public:
    // Reports every change to TreeListView's item-list handler.
    TTreeListItems(TTreeListItem* parent, TTreeListView* TreeListView);

    TTreeListItem* Get(int32_t Index) const;
    void Put(int32_t Index, TTreeListItem* Item);
    TTreeListItem* Items(int32_t Index) const { return Get(Index); }
    void SetItems(int32_t Index, TTreeListItem* Item) { Put(Index, Item); }

    TTreeListItem* Add(const QString& caption);
    // An item whose cells hold captions; none for an empty list.
    TTreeListItem* Add(const QStringList& captions);
    // Adds to Parent's children, or to this list when Parent is nil.
    TTreeListItem* Add(TTreeListItem* Parent, const QString& caption);

    // Row counts and indexes over this list's part of the tree. item must be
    // an item that exists; it need not be in the tree.
    int32_t GetRealItemCount(TRealItemCounting countTyp) const;
    int32_t RealIndexOf(TTreeListItem* item, TRealItemCounting countTyp) const;
    TTreeListItem* GetItemWithRealIndex(int32_t index, TRealItemCounting countTyp) const;
    // Whether item is in this list's part of the tree; item is only compared
    // with the items there, so it may be one that was freed.
    bool HoldsInTree(const TTreeListItem* item) const;
    // The index of item in this list, -1 when not in it; the first one as
    // IndexOf finds it, without a search while the item's place is known.
    int32_t indexOfItem(const TTreeListItem* item) const;
    // Empties the list as Clear does and reports it the same way, but the
    // items are freed afterwards, a piece at a time between messages
    // (TDetachedItems): the view forgets every one of them at once and
    // unsets its focused item, counts no selected one and shows an empty
    // list. For the view's top level; any other list is cleared by Clear.
    void ClearFreeingLater();
    // Exact, case-sensitive text search over every item and descendant.
    TTreeListItem* FindItemWithText(const QString& caption) const;
    TTreeListItem* FindItemWithRecordText(const QString& text, int32_t pos) const;

    // In-list search: the cell of the first match, or nil.
    TTreeListRecordItem* find(const QString& searchFor, uint32_t searchFields, bool backward, bool* loopAround,
                              TTreeListItem* startItem, int32_t startColumn, int32_t startTextPosition);
    // Sorts the levels below, then this one, pausing as pauses says when
    // given (see SortStable); false when a pause stopped the sort.
    bool sortItems(const TTreeListItemCompare& compare, TSortPauses* pauses = nullptr);
    // Puts the noted items of this level in their places, the others being
    // in order already; reports the sort. Items appended at the end may be
    // left there for a while, placed all at once when the level is next
    // read by place or when enough have gathered: a hit of a long Search
    // then costs about the same wherever it goes.
    void sortChangedItems(const std::vector<TTreeListSortState::TChange>& changes,
                          const TTreeListItemCompare& compare);
    // Reports levSort without sorting: the level is in order.
    void reportSorted() { notifySorted(true); }
    // item's cells changed: a key made from them no longer holds.
    void cellsChangedOf(const TTreeListItem* item);

    QString ClassName() const override { return QStringLiteral("TTreeListItems"); }
    ~TTreeListItems() override;

protected:
    static TListEvent itemListEventOf(TTreeListView* view);
    TTreeListItem* adopt(TTreeListItem* item);

    TTreeListItem* F_Parent;
    TTreeListView* F_TreeListView;
    // While the order is due: the items before F_OrderedCount are in
    // order, those from there to F_DueUpTo wait for their places among
    // them; any after those were appended since the last sort.
    int32_t F_OrderedCount = 0;
    int32_t F_DueUpTo = 0;
    // The keys the view's OnSortKey gave this level's items, made when
    // appended items are first placed; nil until then.
    std::unique_ptr<TTreeListSortKeys> F_SortKeys;
    // Set while a sort that kept the keys in step reports itself.
    bool F_KeysKept = false;

    void changed(TListEventTyp typ) override;
    // Places the appended items left at the end.
    void SettleOrder() override;
    // Places the items from ordered to upTo among the ordered ones before
    // them. A raising comparison leaves every item where it stood.
    void placeAppended(int32_t ordered, int32_t upTo, const TTreeListItemCompare& compare);
    // The keys of the items up to upTo, those missing made now; nil when
    // the view hands no keys or cannot trust them.
    TTreeListSortKeys* sortKeysUpTo(int32_t upTo);
    void dropSortKeys();
    // Reports levSort; KeysKept: the keys are still in step with the items.
    void notifySorted(bool KeysKept);
    // Notes each item's index in the item, for indexOfItem.
    void numberItems(int32_t from, int32_t to) const;

    friend class TShownRowsCache;
    friend class TTreeListItem;
    friend class TTreeListView;
};
