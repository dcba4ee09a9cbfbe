// In-list search, the search mark and the find bar's handlers.

#include "treelist/TreeListView.h"

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/Messages.h"

namespace {

// The 1-based position of needle in text, both with their ASCII letters
// lower-cased; 0 when absent.
int32_t lowerPos(const QString& needle, const QString& text)
{
    return int32_t(LowerCase(text).indexOf(needle)) + 1;
}

// One run of TTreeListItems::find: the text, the columns and the start
// restriction, with the walks over the tree.
class TFindWalk {
public:
    TFindWalk(const QString& lowerSearchFor, uint32_t searchFields, int32_t columnCount, TTreeListItem* startItem,
              int32_t startColumn, int32_t startTextPosition)
        : searchFor(lowerSearchFor), fields(searchFields), columns(columnCount), start(startItem),
          startCol(startColumn), startPos(startTextPosition)
    {
    }

    // The cell at column when it holds the text, outside the part of the
    // start item before the start position.
    TTreeListRecordItem* cellMatches(TTreeListItem* item, int32_t column) const
    {
        const int32_t p = lowerPos(searchFor, item->GetRecordItemsText(column));
        if (p == 0)
            return nullptr;
        if (item == start && (column < startCol || (column == startCol && p < startPos)))
            return nullptr;
        return item->RecordItems()->Get(column);
    }

    // The first matching cell of item, columns from left to right.
    TTreeListRecordItem* itemMatches(TTreeListItem* item) const
    {
        for (int32_t i = 0; i < columns; ++i)
            if (i < 32 && (fields & (1u << i)) != 0)
                if (TTreeListRecordItem* cell = cellMatches(item, i))
                    return cell;
        return nullptr;
    }

    TTreeListRecordItem* searchSubtreeForward(TTreeListItems* list) const
    {
        for (int32_t i = 0; i < list->Count(); ++i) {
            TTreeListItem* item = list->Get(i);
            if (TTreeListRecordItem* cell = itemMatches(item))
                return cell;
            if (item->HasSubItems())
                if (TTreeListRecordItem* cell = searchSubtreeForward(item->SubItems()))
                    return cell;
        }
        return nullptr;
    }

    TTreeListRecordItem* searchSubtreeBackward(TTreeListItems* list) const
    {
        for (int32_t i = list->Count() - 1; i >= 0; --i) {
            TTreeListItem* item = list->Get(i);
            if (item->HasSubItems())
                if (TTreeListRecordItem* cell = searchSubtreeBackward(item->SubItems()))
                    return cell;
            if (TTreeListRecordItem* cell = itemMatches(item))
                return cell;
        }
        return nullptr;
    }

    // From the start item to the end of the tree, every item in tree order.
    TTreeListRecordItem* walkForward() const
    {
        TItemHierarchyStack stack;
        start->GetParentHierarchyStack(stack);
        for (TTreeListItem* item = start; item; item = item->GetNextFromHierarchyStack(stack, false))
            if (TTreeListRecordItem* cell = itemMatches(item))
                return cell;
        return nullptr;
    }

    // The start item's own cells, then back to the first top-level item:
    // each previous sibling's subtree in reverse tree order, then the parent.
    TTreeListRecordItem* walkBackward() const
    {
        if (TTreeListRecordItem* cell = itemMatches(start))
            return cell;
        for (TTreeListItem* item = start; item; item = item->Parent()) {
            TTreeListItems* level = item->ParentItems();
            for (int32_t i = level->IndexOf(item) - 1; i >= 0; --i) {
                TTreeListItem* sibling = level->Get(i);
                if (sibling->HasSubItems())
                    if (TTreeListRecordItem* cell = searchSubtreeBackward(sibling->SubItems()))
                        return cell;
                if (TTreeListRecordItem* cell = itemMatches(sibling))
                    return cell;
            }
            if (item->Parent())
                if (TTreeListRecordItem* cell = itemMatches(item->Parent()))
                    return cell;
        }
        return nullptr;
    }

private:
    QString searchFor;
    uint32_t fields;
    int32_t columns;
    TTreeListItem* start;
    int32_t startCol;
    int32_t startPos;
};

// Clears the search's re-entry guard however the search ends.
class TSearchGuard {
public:
    explicit TSearchGuard(bool& flag) : active(flag) { active = true; }
    ~TSearchGuard() { active = false; }
    TSearchGuard(const TSearchGuard&) = delete;
    TSearchGuard& operator=(const TSearchGuard&) = delete;

private:
    bool& active;
};

} // namespace

TTreeListRecordItem* TTreeListItems::find(const QString& searchFor, uint32_t searchFields, bool backward,
                                          bool* loopAround, TTreeListItem* startItem, int32_t startColumn,
                                          int32_t startTextPosition)
{
    if (Count() == 0)
        return nullptr;
    if (loopAround)
        *loopAround = false;
    if (searchFor.isEmpty())
        return nullptr;
    if (!startItem)
        startItem = Get(0);
    const TFindWalk walk(LowerCase(searchFor), searchFields, F_TreeListView->Columns()->Count(), startItem,
                         startColumn, startTextPosition);
    if (TTreeListRecordItem* cell = backward ? walk.walkBackward() : walk.walkForward())
        return cell;
    // The wrapped pass covers the whole tree again.
    TTreeListRecordItem* cell = backward ? walk.searchSubtreeBackward(this) : walk.searchSubtreeForward(this);
    if (cell && loopAround)
        *loopAround = true;
    return cell;
}

TFindState TTreeListView::search(const QString& searchFor, uint32_t searchFields, bool backward, bool extendSelection)
{
    if (f_searchActivated)
        return {};
    TSearchGuard guard(f_searchActivated);

    TTreeListItem* start;
    if (f_searchMarkVisible && f_searchMarkItem)
        start = f_searchMarkItem;
    else if (F_Focused)
        start = F_Focused;
    else if (F_Items->Count() == 0)
        return {};
    else
        start = F_Items->Get(0);

    if (!extendSelection) {
        TTreeListItem* first = F_Items->Get(0);
        TTreeListItem* lastTop = F_Items->Get(F_Items->Count() - 1);
        if (!backward)
            start = start == lastTop->GetLastSubSubItem() ? first : start->GetNextItem();
        else
            start = start == first ? lastTop : start->GetPrevItem();
    }

    for (int32_t i = 0; i < 32; ++i)
        if (!ColumnFromOriginalIndex(i))
            searchFields &= ~(1u << i);

    bool loopAround = false;
    TTreeListRecordItem* cell = F_Items->find(searchFor, searchFields, backward, &loopAround, start,
                                              extendSelection ? f_searchMarkCol : 0,
                                              extendSelection ? f_searchMarkStart : 0);
    TFindState result;
    if (loopAround)
        result.Include(fsLoopAround);
    if (!cell) {
        if (f_searchMarkVisible || F_HighlightAll)
            sheduleInternRepaint();
        f_searchMarkVisible = false;
        return result;
    }
    result.Include(fsFound);
    const int32_t column = cell->Index();
    const int32_t position = lowerPos(LowerCase(searchFor), cell->Text());
    TTreeListItem* row = cell->Parent();
    if (selCount() <= 1) {
        const TItemRef kept = keep(row);
        SetSelected(row);
        // An OnSelect handler may have rebuilt the rows: no mark then.
        row = stillInTree(kept);
        if (!row) {
            f_searchMarkVisible = false;
            sheduleInternRepaint();
            return result;
        }
    }
    f_searchMarkItem = row;
    f_searchMarkCol = column;
    f_searchMarkStart = position;
    f_searchMarkLen = int32_t(searchFor.size());
    f_searchMarkVisible = true;
    ensureVisibility(f_searchMarkItem, f_searchMarkCol);
    sheduleInternRepaint();
    return result;
}

// The chosen location's object value is the column mask. A bar without a
// location box offers no location, and nothing is searched.
void TTreeListView::searchBarSearch(TObject* Sender, bool incremental, bool backwards)
{
    if (!F_SearchBar || Sender != F_SearchBar)
        return;
    if (F_SearchBar->SearchLocation() < 0)
        F_SearchBar->SetSearchLocation(0);
    const int32_t location = F_SearchBar->SearchLocation();
    TStrings* locations = F_SearchBar->SearchLocations();
    if (!locations || location < 0 || location >= locations->Count())
        return;
    const auto mask = uint32_t(reinterpret_cast<uintptr_t>(locations->Objects(location)));
    F_NewSearchBarFindState = search(F_SearchBar->SearchText(), mask, backwards, incremental);
}

void TTreeListView::searchBarHighlightChanged(TObject* Sender)
{
    F_HighlightAll = F_SearchBar && F_SearchBar->Highlighting();
    sheduleInternRepaint();
}

void TTreeListView::searchBarShow(TObject* Sender)
{
    UpdateControlPositions();
    UpdateScrollSizeV();
    if (F_SearchBar && F_SearchBar->CanFocus())
        F_SearchBar->SetFocus();
}

void TTreeListView::searchBarClose(TObject* Sender)
{
    UpdateControlPositions();
    UpdateScrollSizeV();
    if (CanFocus())
        SetFocus();
}

// The paging keys move the view's rows while the focus stays in the bar.
void TTreeListView::searchBarKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        Perform(WM_KEYDOWN, Key, 0);
        Key = 0;
        break;
    default:
        break;
    }
}
