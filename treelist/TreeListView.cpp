// The view's construction and teardown, the update bracket and the redraw
// block, the item lists' change events, the layout of the child controls,
// the visible rows and the view's hit tests, and the header's events.

#include "treelist/TreeListView.h"

#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/WinApi.h"

#include <algorithm>

namespace {

// The list changes that may take an object out of a list.
bool takesOut(TListEventTyp typ)
{
    return typ == levDelete || typ == levClear || typ == levAssign;
}

} // namespace

TTreeListView::TTreeListView(TComponent* aowner) : TCustomControl(aowner)
{
    // The top-level list has no parent item and is given this view, unlike the sub lists, which
    // hang below an item.
    F_Items = new TTreeListItems(nullptr, this);
    f_invalidatedItems = new TList();
    // Set so the first paint draws every row, not only rows queued in f_invalidatedItems.
    f_invalidateAll = true;

    F_Options = {tlvoToolTips, tlvoRightMouseSelects, tlvoStriped};
    SetControlStyle(ControlStyle() + TControlStyle{csClickEvents, csFramed, csOpaque, csDoubleClicks});
    doubleBuffer = new TBitmap();

    F_HotTrackFont = new TFont();
    F_HotTrackFont->SetColor(clBlue);
    F_HotTrackFont->SetStyle({fsUnderline});
    F_SelectedHotTrackFont = new TFont();
    F_SelectedHotTrackFont->SetColor(clHighlightText);
    F_SelectedHotTrackFont->SetStyle({fsBold, fsUnderline});
    F_SelectedFont = new TFont();
    F_SelectedFont->SetColor(clHighlightText);
    F_SelectedFont->SetStyle({});
    Font()->SetColor(clWindowText);
    Font()->SetStyle({});

    F_SelectBackColor = clHighlight;
    F_BgColor = clWindow;
    F_ButtonColor = clWindow;
    F_StripedOddColor = clWindow;
    F_StripedEvenColor = 0xE0FFFF;
    f_colorSearchMark = clAqua;
    f_colorSearchMarkField = 0xFF7F80;
    f_searchMarkItem = nullptr;
    f_searchMarkVisible = false;

    F_RootLines = lmDot;
    F_HorizontalLines = lmNone;
    F_VerticalLines = lmDot;
    F_RootLineColor = clWindowFrame;
    F_HorizontalLineColor = clWindowFrame;
    F_VerticalLineColor = clWindowFrame;
    InternOptions_tlio = {};

    SetWidth(200);
    SetHeight(200);
    SetBevelInner(bvLowered);
    SetBevelOuter(bvLowered);
    SetBevelKind(bkTile);
    SetTabStop(true);

    F_Header = new THeaderControl(this);
    F_Header->SetAlign(alNone);
    F_Header->SetVisible(true);
    F_HeaderVisible = true;
    // A new view starts with one column, 1000 wide.
    F_Header->Sections()->Add()->SetWidth(1000);
    SetText(QString());
    F_Header->SetLeft(0);
    // The header is made far wider than the client; UpdateControlPositions only shifts its Left by
    // the horizontal scroll position and never resizes it.
    F_Header->SetWidth(9999);
    F_Header->OnSectionTrack = [this](THeaderControl* HeaderControl, THeaderSection* Section, int32_t Width,
                                      TSectionTrackState State) {
        headerSectionTrack(HeaderControl, Section, Width, State);
    };
    F_Header->OnSectionResize = [this](THeaderControl* HeaderControl, THeaderSection* Section) {
        headerSectionResize(HeaderControl, Section);
    };
    F_Header->OnSectionClick = [this](THeaderControl* HeaderControl, THeaderSection* Section) {
        headerSectionClick(HeaderControl, Section);
    };
    F_Header->SetParent(this);

    F_ScrollStyle = ssBoth;
    F_VScroll = new TScrollBar(this);
    F_VScroll->SetEnabled(false);
    F_VScroll->SetVisible(true);
    F_VScroll->SetKind(sbVertical);
    F_VScroll->OnChange = [this](TObject* Sender) { vScrollBarChange(Sender); };
    F_VScroll->SetTabStop(false);
    F_VScroll->SetParent(this);
    F_HScroll = new TScrollBar(this);
    F_HScroll->SetEnabled(false);
    F_HScroll->SetVisible(true);
    F_HScroll->SetKind(sbHorizontal);
    F_HScroll->SetLeft(0);
    // The horizontal position is in pixels (UpdateControlPositions shifts the header by it), so an
    // arrow click scrolls 5 pixels.
    F_HScroll->SetSmallChange(5);
    F_HScroll->OnChange = [this](TObject* Sender) { hScrollBarChange(Sender); };
    F_HScroll->SetTabStop(false);
    F_HScroll->SetParent(this);

    // The row height comes from the header height minus two edges. For example, a header of 17
    // with SM_CYEDGE 2 gives 13, which SetRowHeight stores as 14 because it is odd.
    SetRowHeight(F_Header->Height() - 2 * GetSystemMetrics(SM_CYEDGE));
    // A font taller than that wins, and the row becomes one pixel taller than the font.
    if (Font()->Height() > F_RowHeight)
        SetRowHeight(Font()->Height() + 1);

    if (ComponentState().Contains(csDesigning)) {
        // The sample tree is built inside the bracket, so it is laid out and painted once, at
        // EndUpdate.
        BeginUpdate();
        TTreeListItem* example = F_Items->Add(QStringLiteral("Constant example tree"));
        example->SubItems()->Add(QStringLiteral("1"))->SubItems()->Add(QStringLiteral("1.1"));
        example->SubItems()->Add(QStringLiteral("2"))->SetRecordItemsText(1, QStringLiteral("record item"));
        example->SubItems()->Add(QStringLiteral("3"));
        TTreeListItem* more = F_Items->Add(QStringLiteral("More..."));
        more->SubItems()->Add(QStringLiteral("More..."))->SubItems()->Add(QStringLiteral("More..."));
        EndUpdate();
    }
}

// From the second step on, focus changes, layout, scroll ranges and painting
// do nothing, so the items' teardown touches none of the freed controls.
TTreeListView::~TTreeListView()
{
    *f_alive = false;
    // f_alive was cleared first, so a sort paused in a Between callback sees the view is gone
    // before anything below is freed.
    Destroying();
    InternOptions_tlio += tlioDeleting;
    FreeAndNil(F_HotTrackFont);
    FreeAndNil(F_SelectedHotTrackFont);
    FreeAndNil(F_SelectedFont);
    FreeAndNil(F_HScroll);
    FreeAndNil(F_VScroll);
    if (F_HeaderColumnPopupMenu)
        FreeAndNil(F_HeaderColumnPopupMenu);
    FreeAndNil(F_Header);
    // The items go after the scroll bars and header; tlioDeleting, set above, keeps their teardown
    // from laying those out.
    FreeAndNil(F_Items);
    FreeAndNil(f_invalidatedItems);
    FreeAndNil(doubleBuffer);
    FreeAndNil(F_SearchBar);
}

void TTreeListView::Loaded()
{
    TCustomControl::Loaded();
    // The controls are placed once the streamed properties are all set.
    UpdateControlPositions();
}

void TTreeListView::BeginUpdate()
{
    // While the flag is set, UpdateControlPositions returns at once; nesting is not counted.
    InternOptions_tlio += tlioUpdating;
}

void TTreeListView::EndUpdate()
{
    InternOptions_tlio -= tlioUpdating;
    // Layout and paint come before the sort, and only then are the items reordered.
    relayoutAndPaint();
    if (F_Options.Contains(tlvoSorted))
        sort();
}

void TTreeListView::beginRedrawBlock()
{
    // This is a counter, unlike the update flag. For example, two begins and one end leave 1 and
    // paint nothing; the second end reaches 0 and relayouts.
    f_RedrawBlock += 1;
}

void TTreeListView::endRedrawBlock()
{
    f_RedrawBlock -= 1;
    if (f_RedrawBlock == 0)
        relayoutAndPaint();
}

void TTreeListView::relayoutAndPaint()
{
    // Without a window handle there is nothing to place or paint.
    if (!HandleAllocated())
        return;
    // Positions come first because the scroll sizes and the paint read the scroll bars' placement
    // and visibility.
    UpdateControlPositions();
    UpdateScrollSize();
    internPaint(false);
}

void TTreeListView::itemListEvent(TObjectList* list, TListEventTyp typ)
{
    switch (typ) {
    // A list's edit bracket maps onto the redraw block, so a batch of edits costs one relayout at
    // its end.
    case levBeginEdit:
        beginRedrawBlock();
        break;
    case levEndEdit:
        endRedrawBlock();
        break;
    default:
        if (takesOut(typ))
            ++f_itemsGone;
        sheduleInternRepaint();
        break;
    }
}

void TTreeListView::recordItemListEvent(TObjectList* list, TListEventTyp typ)
{
    // Edit brackets of a cell list are ignored; only real changes repaint.
    if (typ == levBeginEdit || typ == levEndEdit)
        return;
    // A cell that left its item's cells may be freed now or later by whoever
    // took it: it must not stay the hot-tracked one.
    if (hotTrackedRecordItem && takesOut(typ) && list->IndexOf(hotTrackedRecordItem) < 0 &&
        hotTrackedRow == static_cast<TRecordItemList*>(list)->Owner)
        hotTrackedRecordItem = nullptr;
    // Only the owning row is invalidated, and it is painted now rather than scheduled.
    invalidateItem(static_cast<TRecordItemList*>(list)->Owner);
    internPaint(false);
}

void TTreeListView::forgetItems()
{
    f_sortState.ItemsRemoved();
    F_TopItem = nullptr;
    F_SelCount = 0;
    F_BaseSelect = nullptr;
    F_ClickedItem = nullptr;
    // The search mark pointed into the removed items, so it is hidden along with the pointer.
    if (f_searchMarkItem) {
        f_searchMarkItem = nullptr;
        f_searchMarkVisible = false;
    }
    hotTrackedRecordItem = nullptr;
    hotTrackedRow = nullptr;
    // One step for the whole tree: every earlier TItemRef must now be checked against the tree.
    ++f_itemsGone;
    f_shownRows.Forget();
    invalidateAll();
}

TItemRef TTreeListView::keep(TTreeListItem* item) const
{
    // The reference stores the address, the item's serial (0 for nil) and the removal count at
    // this moment.
    return TItemRef{item, item ? item->F_Serial : 0, f_itemsGone};
}

TTreeListItem* TTreeListView::stillInTree(const TItemRef& ref) const
{
    // This is the fast path. A reference made while f_itemsGone was 5 and read while it is still 5
    // is returned without a search; at 6 the tree is searched.
    if (!ref.item || ref.itemsGone == f_itemsGone)
        return ref.item;
    // Only an item found in the tree is read: the one at that address may
    // be a new item in the freed one's memory.
    if (!F_Items->HoldsInTree(ref.item) || ref.item->F_Serial != ref.serial)
        return nullptr;
    return ref.item;
}

void TTreeListView::UpdateControlPositions()
{
    // EndUpdate and endRedrawBlock call this again once their block ends, so skipped layouts are
    // caught up.
    if (InternOptions_tlio.Contains(tlioDeleting) || InternOptions_tlio.Contains(tlioUpdating) || f_RedrawBlock > 0)
        return;
    // A bar shows only when the scroll style allows it and it is enabled.
    bool horizontalShown = (F_ScrollStyle == ssHorizontal || F_ScrollStyle == ssBoth) && F_HScroll->Enabled();
    bool verticalShown = (F_ScrollStyle == ssVertical || F_ScrollStyle == ssBoth) && F_VScroll->Enabled();
    F_HScroll->SetVisible(horizontalShown);
    F_VScroll->SetVisible(verticalShown);

    // The horizontal bar sits directly above the find bar. For example, a client of 200, a find
    // bar of 22 and a bar of 17 give bottom 161, so the bar covers 161 to 178.
    int32_t bottom = ClientHeight();
    if (F_SearchBar && F_SearchBar->Visible())
        bottom -= F_SearchBar->Height();
    if (horizontalShown)
        bottom -= F_HScroll->Height();

    // A hidden vertical bar is parked at the right edge, so the horizontal bar then spans the full
    // client width.
    F_VScroll->SetLeft(verticalShown ? ClientWidth() - F_VScroll->Width() : ClientWidth());
    F_VScroll->SetTop(F_HeaderVisible ? F_Header->Height() : 0);
    // The max keeps the height at least 1 in a very small client.
    F_VScroll->SetHeight(std::max(1, bottom - F_VScroll->Top()));

    F_HScroll->SetTop(bottom);
    F_HScroll->SetWidth(std::max(1, F_VScroll->Left()));

    // The header moves with the horizontal scroll; position 40 puts its Left at -40. It is set
    // only on a change.
    int32_t headerLeft = -F_HScroll->Position();
    if (F_Header->Left() != headerLeft)
        F_Header->SetLeft(headerLeft);
}

int32_t TTreeListView::windowHeightOf(TWinControl* control)
{
    // A hidden control takes no room; a shown one counts its window height.
    if (!control->Visible())
        return 0;
    TRect r;
    GetWindowRect(control->Handle(), r);
    return r.Bottom - r.Top;
}

int32_t TTreeListView::usableHeight()
{
    // The 2 pixels match the offset TopPos adds below the header.
    int32_t height = ClientHeight() - windowHeightOf(F_Header) - 2;
    if (F_HScroll->Visible())
        height -= windowHeightOf(F_HScroll);
    if (F_SearchBar)
        height -= windowHeightOf(F_SearchBar);
    return height;
}

int32_t TTreeListView::VisibleRowCount()
{
    // This guards the division below.
    if (F_RowHeight == 0)
        return 0;
    // Partial rows are dropped: 150 usable pixels at row height 16 give 9.
    return usableHeight() / F_RowHeight;
}

int32_t TTreeListView::TopItemVisualIndex()
{
    // The vertical position counts shown rows, not pixels.
    return F_VScroll->Position();
}

int32_t TTreeListView::TopPos()
{
    // Rows above the visible top get negative y. For example, a top of 20, position 3 and row
    // height 16 give 20 - 48 + 2 = -26 for the first row.
    return F_VScroll->Top() - F_VScroll->Position() * F_RowHeight + 2;
}

TTreeListItem* TTreeListView::TopItem()
{
    // The top item is cached; forgetItems clears it, so it is looked up again.
    if (!F_TopItem) {
        F_TopItem = F_Items->GetItemWithRealIndex(F_VScroll->Position(), {});
        if (F_Options.Contains(tlvoStripInvisibleItems))
            F_TopItemEven = F_Items->RealIndexOf(F_TopItem, {ricCountCollapsedsubItems}) % 2 == 0;
    }
    return F_TopItem;
}

bool TTreeListView::TopItemIsEvenItem()
{
    if (F_Options.Contains(tlvoStripInvisibleItems)) {
        // This is called for its side effect of setting F_TopItemEven.
        TopItem();
        return F_TopItemEven;
    }
    // Otherwise the parity is that of the scroll position: position 3 starts on an odd stripe.
    return F_VScroll->Position() % 2 == 0;
}

TTreeListItem* TTreeListView::GetItemAtPos(const int32_t y)
{
    int32_t startY = TopPos();
    for (int32_t i = 0, count = F_Items->Count(); i < count; ++i) {
        // Top-level items are asked in order, and the first row found is returned.
        if (TTreeListItem* hit = F_Items->Get(i)->GetItemAtPos(this, y, startY))
            return hit;
    }
    return nullptr;
}

TTreeListRecordItem* TTreeListView::GetRecordItemAtPos(const int32_t x, const int32_t y)
{
    TTreeListItem* item = GetItemAtPos(y);
    // A y that hits no row gives no cell.
    return item ? item->GetRecordItemAtPos(this, x) : nullptr;
}

THeaderSection* TTreeListView::ColumnFromOriginalIndex(int32_t index)
{
    THeaderSections* sections = F_Header->Sections();
    // An index at or past the section count gives nil.
    return index < sections->Count() ? sections->Items(index) : nullptr;
}

void TTreeListView::headerSectionTrack(THeaderControl* HeaderControl, THeaderSection* Section, int32_t Width,
                                       TSectionTrackState State)
{
    // The user's handler sees the drag first; the repaint is only scheduled, not drawn now.
    if (OnHeaderSectionTrack)
        OnHeaderSectionTrack(HeaderControl, Section, Width, State);
    sheduleInternRepaint();
}

void TTreeListView::headerSectionResize(THeaderControl* HeaderControl, THeaderSection* Section)
{
    // The horizontal range is recomputed before the user's handler runs, so the handler sees the
    // new range.
    UpdateScrollSizeH();
    if (OnHeaderSectionResize)
        OnHeaderSectionResize(HeaderControl, Section);
    sheduleInternRepaint();
}
