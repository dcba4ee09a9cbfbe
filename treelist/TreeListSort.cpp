// Sorting: the natural comparison of cell texts, the stable merge sort of
// each level, and the header clicks that choose and invert the sort column.

#include "treelist/TreeListView.h"

#include "platform/wcl/THeaderControl.h"
#include "platform/wcl/THeaderSection.h"
#include "platform/wcl/THeaderSections.h"
#include "platform/wcl/WinApi.h"

#include "platform/rtl/StableMergeSort.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TickCount.h"
#include "treelist/HeaderSortPassHook.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

// Only the ASCII capitals are folded; every other code unit compares as is.
inline char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

inline bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Folds while comparing instead of building lower-cased copies: the result
// is the same and a sort of many rows allocates nothing here.
int32_t TTreeListView::naturalCompare(const QString& a, const QString& b)
{
    const char16_t* A = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* B = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype la = a.size();
    const qsizetype lb = b.size();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < la && j < lb) {
        const char16_t ca = A[i];
        const char16_t cb = B[j];
        if (isDigit(ca) && isDigit(cb)) {
            const qsizetype i0 = i;
            const qsizetype j0 = j;
            while (i < la && isDigit(A[i]))
                ++i;
            while (j < lb && isDigit(B[j]))
                ++j;
            const qsizetype runA = i - i0;
            const qsizetype runB = j - j0;
            if (runA != runB)
                return runA < runB ? -1 : 1;
            for (qsizetype k = 0; k < runA; ++k) {
                if (A[i0 + k] != B[j0 + k])
                    return A[i0 + k] < B[j0 + k] ? -1 : 1;
            }
            continue;
        }
        const char16_t fa = foldAscii(ca);
        const char16_t fb = foldAscii(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        ++i;
        ++j;
    }
    if (la != lb)
        return la < lb ? -1 : 1;
    return 0;
}

int32_t TTreeListView::compareItems(TTreeListItem* item1, TTreeListItem* item2)
{
    int32_t result = naturalCompare(item1->CellText(F_SortColumn), item2->CellText(F_SortColumn));
    if (OnCompareItems)
        OnCompareItems(this, item1, item2, result);
    // A handler's most negative result has no negation in 32 bits: the
    // largest one stands for it.
    if (F_SortColumnInverted)
        result = result == INT32_MIN ? INT32_MAX : -result;
    return result;
}

// ---------------------------------------------------------------- merge sort

namespace {

TTreeListItem* itemOf(void* entry)
{
    return static_cast<TTreeListItem*>(static_cast<TObject*>(entry));
}

// The comparison over the list's own entries.
auto entryCompare(const TTreeListItemCompare& compare)
{
    return [&compare](void* x, void* y) { return compare(itemOf(x), itemOf(y)); };
}

// The comparison over a level's keyed entries: the keys where they differ,
// inverted with the sort as the view's comparison is; else the comparison.
auto keyedCompare(const TTreeListItemCompare& compare, const bool& inverted)
{
    return [&compare, &inverted](const TTreeListSortKeys::TKeyed& x, const TTreeListSortKeys::TKeyed& y) {
        const int32_t order = TTreeListSortKeys::Order(x, y);
        if (order != 0)
            return inverted ? -order : order;
        return compare(itemOf(x.Entry), itemOf(y.Entry));
    };
}

// Items whose new indexes a merge notes at once.
constexpr int32_t kNumberedAtOnce = 1024;

// Appended items a level leaves at its end before placing them all at once:
// enough that the pass over the level is shared by many, few enough that it
// stays short.
int32_t appendedAtMost(int32_t count)
{
    return std::clamp(count / 64, 1024, 16384);
}

// Comparisons between two calls of the Between of a sort that has one.
constexpr int32_t kComparisonsBetweenPauses = 4096;

// Milliseconds between two message passes of a header click's sort.
constexpr uint32_t kSortPassInterval = 50;

// A set of a few pointers, asked about every entry of a long level.
class TPointerSet {
public:
    explicit TPointerSet(const std::vector<const void*>& pointers)
    {
        size_t size = 16;
        while (size < pointers.size() * 2)
            size *= 2;
        FSlots.assign(size, nullptr);
        FMask = size - 1;
        for (const void* p : pointers) {
            size_t i = slotOf(p);
            while (FSlots[i] && FSlots[i] != p)
                i = (i + 1) & FMask;
            FSlots[i] = p;
        }
    }
    bool Contains(const void* p) const
    {
        for (size_t i = slotOf(p); FSlots[i]; i = (i + 1) & FMask)
            if (FSlots[i] == p)
                return true;
        return false;
    }

private:
    size_t slotOf(const void* p) const { return size_t((uintptr_t(p) >> 4) * 0x9E3779B97F4A7C15ull >> 17) & FMask; }

    std::vector<const void*> FSlots;
    size_t FMask = 0;
};

} // namespace

namespace {

// A sort's pauses handed to the merge sort of one level.
struct TLevelPauses {
    TSortPauses& Pauses;
    bool Due(int32_t Work) { return Pauses.Due(Work); }
    bool Pause() { return Pauses.Pause(); }
};

} // namespace

bool TTreeListItems::sortItems(const TTreeListItemCompare& compare, TSortPauses* pauses)
{
    dropSortKeys();
    for (int32_t i = 0; i < Count(); ++i) {
        if (pauses && pauses->Due(1) && !pauses->Pause())
            return false;
        const TTreeListItem* item = itemOf(List()[i]);
        if (item->HasSubItems() && !item->SubItems()->sortItems(compare, pauses))
            return false;
    }
    if (!pauses)
        StableMergeSort::SortStable(List(), Count(), entryCompare(compare));
    else if (!StableMergeSort::SortStable(List(), Count(), entryCompare(compare), TLevelPauses{*pauses}))
        return false;
    numberItems(0, Count());
    notify(levSort);
    return true;
}

void TTreeListItems::sortChangedItems(const std::vector<TTreeListSortState::TChange>& changes,
                                      const TTreeListItemCompare& compare)
{
    const int32_t n = Count();
    // Items appended at the end and nothing else: they may wait there, with
    // those that already wait.
    const int32_t from = OrderDue() ? F_DueUpTo : n - int32_t(changes.size());
    if (from >= 0 && from < n && !F_TreeListView->f_shownRows.Irregular()) {
        void* const* entries = UnsettledList();
        std::vector<char> seen(size_t(n - from), 0);
        int32_t appended = 0;
        for (const TTreeListSortState::TChange& change : changes) {
            if (change.Index < from || change.Index >= n ||
                entries[change.Index] != static_cast<TObject*>(change.Item)) {
                appended = -1;
                break;
            }
            if (!seen[size_t(change.Index - from)]) {
                seen[size_t(change.Index - from)] = 1;
                ++appended;
            }
        }
        if (appended == n - from) {
            const int32_t ordered = OrderDue() ? F_OrderedCount : from;
            if (n - ordered <= appendedAtMost(n)) {
                F_OrderedCount = ordered;
                F_DueUpTo = n;
                SetOrderDue();
                // The keys of the items just filled are made while their
                // cells are at hand, when the items before have theirs.
                if (from == 0 || (F_SortKeys && F_SortKeys->Count() >= from))
                    sortKeysUpTo(n);
            } else {
                OrderSettled();
                placeAppended(ordered, n, compare);
            }
            notifySorted(true);
            return;
        }
    }

    void** entries = List();
    std::vector<int32_t> places;
    std::vector<const void*> unplaced;
    for (const TTreeListSortState::TChange& change : changes) {
        void* entry = static_cast<TObject*>(change.Item);
        if (change.Index >= 0 && change.Index < n && entries[change.Index] == entry)
            places.push_back(change.Index);
        else if (F_TreeListView->f_shownRows.Irregular())
            unplaced.push_back(entry);
        else if (const int32_t index = indexOfItem(change.Item); index >= 0)
            places.push_back(index);
    }
    if (!unplaced.empty()) {
        const TPointerSet wanted(unplaced);
        for (int32_t i = 0; i < n; ++i)
            if (wanted.Contains(entries[i]))
                places.push_back(i);
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    // The entries move without their keys.
    dropSortKeys();
    if (!places.empty()) {
        const StableMergeSort::TRange moved = StableMergeSort::MergeChanged(entries, n, places, entryCompare(compare));
        // A long stretch is numbered when an index is next asked for, if
        // ever: a Search placing hit after hit asks for none.
        if (moved.Last - moved.First <= kNumberedAtOnce)
            numberItems(moved.First, moved.Last);
    }
    notify(levSort);
}

void TTreeListItems::placeAppended(int32_t ordered, int32_t upTo, const TTreeListItemCompare& compare)
{
    std::vector<int32_t> places(size_t(upTo - ordered));
    std::iota(places.begin(), places.end(), ordered);
    void** entries = UnsettledList();
    StableMergeSort::TRange moved;
    if (TTreeListSortKeys* keys = sortKeysUpTo(upTo)) {
        // The keys are placed, and the entries follow them.
        TTreeListSortKeys::TKeyed* keyed = keys->Keys();
        moved = StableMergeSort::MergeChanged(keyed, upTo, places,
                                              keyedCompare(compare, F_TreeListView->F_SortColumnInverted));
        for (int32_t i = moved.First; i < moved.Last; ++i)
            entries[i] = keyed[i].Entry;
    } else {
        moved = StableMergeSort::MergeChanged(entries, upTo, places, entryCompare(compare));
    }
    if (moved.Last - moved.First <= kNumberedAtOnce)
        numberItems(moved.First, moved.Last);
}

void TTreeListItems::SettleOrder()
{
    if (!F_TreeListView || F_OrderedCount >= F_DueUpTo || F_DueUpTo > Count())
        return;
    TTreeListView* view = F_TreeListView;
    // A sort that lets messages through stops when a pass moved its items.
    ++view->f_listChanges;
    try {
        placeAppended(F_OrderedCount, F_DueUpTo,
                      [view](TTreeListItem* a, TTreeListItem* b) { return view->compareItems(a, b); });
    } catch (...) {
        // The items stay where they stood; the next sort compares every one
        // of them and hands the failure to its caller.
        view->f_sortState.Forget();
    }
    view->f_shownRows.Reordered(this);
}

// ---------------------------------------------------------------- keys

TTreeListSortKeys* TTreeListItems::sortKeysUpTo(int32_t upTo)
{
    TTreeListView* view = F_TreeListView;
    // A cell shared by items can change one item's order unnoticed.
    if (!view || !view->OnSortKey || !view->f_sortState.Tracking()) {
        dropSortKeys();
        return nullptr;
    }
    if (!F_SortKeys)
        F_SortKeys = std::make_unique<TTreeListSortKeys>();
    F_SortKeys->Use({view->F_SortColumn, view->OnSortKey.Stamp(), view->OnCompareItems.Stamp()});
    // Where they stand: making keys settles no order.
    void* const* entries = UnsettledList();
    for (int32_t i = F_SortKeys->Count(); i < upTo; ++i) {
        TTreeListSortKey key;
        view->OnSortKey(view, static_cast<TTreeListItem*>(static_cast<TObject*>(entries[i])), key);
        F_SortKeys->Push({key.High, key.Low, entries[i]});
    }
    return F_SortKeys.get();
}

void TTreeListItems::dropSortKeys()
{
    if (F_SortKeys && F_SortKeys->Count() > 0)
        F_SortKeys->Drop();
}

void TTreeListItems::notifySorted(bool KeysKept)
{
    F_KeysKept = KeysKept;
    try {
        notify(levSort);
    } catch (...) {
        F_KeysKept = false;
        throw;
    }
    F_KeysKept = false;
}

void TTreeListItems::cellsChangedOf(const TTreeListItem* item)
{
    if (!F_SortKeys || F_SortKeys->Count() == 0 || item->F_IndexHint < 0)
        return;
    // An item appended after the last key was made has none yet; any other
    // may have one, wherever it stands now.
    const int32_t hint = item->F_IndexHint;
    if (hint >= F_SortKeys->Count() && hint < Count() && UnsettledList()[hint] == static_cast<const TObject*>(item))
        return;
    F_SortKeys->Drop();
}

void TTreeListView::itemCellsChanged(TTreeListItem* item)
{
    TTreeListItems* level = item->ParentItems();
    f_sortState.ItemChanged(level, item);
    if (level)
        level->cellsChangedOf(item);
}

// ---------------------------------------------------------------- the view

// Compares only what changed since the last sort: nothing when nothing did,
// else the noted items alone, or every level when the view lost track.
// False when a pause stopped it.
bool TTreeListView::sortTree(TSortPauses* pauses)
{
    const TTreeListItemCompare compare = [this](TTreeListItem* a, TTreeListItem* b) { return compareItems(a, b); };
    TTreeListSortState::TPending pending =
        f_sortState.BeginSort(F_SortColumn, F_SortColumnInverted, OnCompareItems.Stamp());
    if (!pending.Known) {
        if (!F_Items->sortItems(compare, pauses))
            return false;
    } else {
        std::vector<TTreeListSortState::TChange>& changes = pending.Changes;
        std::stable_sort(changes.begin(), changes.end(),
                         [](const auto& a, const auto& b) { return std::less<>()(a.Level, b.Level); });
        bool topReported = false;
        for (auto from = changes.begin(); from != changes.end();) {
            auto to = std::find_if(from, changes.end(), [&](const auto& c) { return c.Level != from->Level; });
            from->Level->sortChangedItems(std::vector<TTreeListSortState::TChange>(from, to), compare);
            topReported = topReported || from->Level == F_Items;
            from = to;
        }
        if (!topReported)
            F_Items->reportSorted();
    }
    f_sortState.EndSort();
    return true;
}

void TTreeListView::sort()
{
    sortWith(nullptr, *f_alive);
}

namespace {

// The pauses of a view's sort that lets its caller work: Between after
// every few thousand comparisons; the sort stops when it says so, when
// the view's lists changed meanwhile, when a header click asked for
// another order or when the view was freed.
class TViewSortPauses final : public TSortPauses {
public:
    TViewSortPauses(const std::function<bool()>& Between, const uint64_t& Changes, const bool& SortAgain,
                    const bool& Alive)
        : FBetween(Between), FChanges(Changes), FSortAgain(SortAgain), FAlive(Alive)
    {
    }
    bool Due(int32_t Work) override
    {
        FLeft -= Work;
        if (FLeft > 0)
            return false;
        FLeft = kComparisonsBetweenPauses;
        return true;
    }
    bool Pause() override
    {
        const uint64_t changes = FChanges;
        const bool goOn = FBetween();
        // Nothing of the view is read once it is gone.
        return FAlive && goOn && FChanges == changes && !FSortAgain;
    }

private:
    const std::function<bool()>& FBetween;
    const uint64_t& FChanges;
    const bool& FSortAgain;
    const bool& FAlive;
    int32_t FLeft = kComparisonsBetweenPauses;
};

} // namespace

bool TTreeListView::sort(const std::function<bool()>& Between)
{
    // Kept by the sort itself: the view may be freed during a pause.
    const std::shared_ptr<bool> alive = f_alive;
    for (;;) {
        f_sortAgain = false;
        ++f_passingSorts;
        bool sorted = false;
        try {
            TViewSortPauses pauses(Between, f_listChanges, f_sortAgain, *alive);
            sorted = sortWith(&pauses, *alive);
        } catch (...) {
            if (*alive)
                --f_passingSorts;
            throw;
        }
        if (!*alive)
            return false;
        --f_passingSorts;
        // A header click during a pause chose another order: the sort
        // starts over with it.
        if (sorted || !f_sortAgain)
            return sorted;
    }
}

bool TTreeListView::sortWith(TSortPauses* pauses, const bool& alive)
{
    beginRedrawBlock();
    bool sorted = false;
    try {
        sorted = sortTree(pauses);
    } catch (...) {
        if (!alive)
            throw;
        f_sortState.SortFailed();
        // A level may be half sorted without having reported it.
        f_shownRows.Forget();
        // The levels may be half merged: whatever is shown must be drawn
        // anew once the block is gone.
        invalidateAll();
        endRedrawBlock();
        throw;
    }
    if (!alive)
        return false;
    if (!sorted) {
        // Stopped with a level perhaps half sorted, as above.
        f_sortState.SortFailed();
        f_shownRows.Forget();
    }
    invalidateAll();
    endRedrawBlock();
    if (sorted && OnItemsSortedEvent)
        OnItemsSortedEvent(this);
    return sorted;
}

// Sorts a million rows in a second or two: the window handles input every
// kSortPassInterval milliseconds meanwhile. Input may change the rows or
// free the view; a sort the rows changed under starts over, so that the
// click still leaves them in order.
void TTreeListView::sortLettingInputThrough()
{
    const std::shared_ptr<bool> alive = f_alive;
    uint32_t lastPass = GetTickCount();
    const std::function<bool()> passMessages = [&] {
        const THeaderSortPassHook& hook = HeaderSortPassHook();
        if (!hook && GetTickCount() - lastPass < kSortPassInterval)
            return true;
        if (hook)
            hook(this);
        Application->ProcessMessages();
        lastPass = GetTickCount();
        return true;
    };
    while (!sort(passMessages) && *alive && F_Options.Contains(tlvoSorted)) {
    }
}

void TTreeListView::SetSortColumn(int32_t value)
{
    if (value == F_SortColumn)
        return;
    F_SortColumn = value;
    F_SortColumnInverted = false;
    if (F_Options.Contains(tlvoSorted))
        sort();
}

void TTreeListView::headerSectionClick(THeaderControl* HeaderControl, THeaderSection* Section)
{
    if (!F_Options.Contains(tlvoSorted))
        return;
    THeaderSections* sections = F_Header->Sections();
    if (!Section) {
        TPoint cursor;
        GetCursorPos(cursor);
        const int32_t x = F_Header->ScreenToClient(cursor).X;
        for (int32_t i = 0; i < sections->Count() && !Section; ++i) {
            THeaderSection* s = sections->Items(i);
            if (s->Left() < x && x < s->Right())
                Section = s;
        }
        if (!Section)
            return;
    }
    const int32_t index = sections->IndexOf(Section);
    if (index == F_SortColumn) {
        F_SortColumnInverted = !F_SortColumnInverted;
    } else {
        F_SortColumn = index;
        F_SortColumnInverted = false;
    }
    if (OnUserSortItemsEvent)
        OnUserSortItemsEvent(this, F_SortColumn, F_SortColumnInverted);
    // A click while a sort lets messages through: that sort starts over
    // with the new order instead of another sort running inside it.
    if (f_passingSorts > 0) {
        f_sortAgain = true;
        return;
    }
    sortLettingInputThrough();
}
