#pragma once
// The tree-list view: an owner-drawn list of rows with columns, whose rows
// may have sub rows, with a header whose sections are the columns, two
// scroll bars and optionally a find bar. A user of the control includes
// this header.

#include "platform/rtl/TComponent.h"
#include "platform/rtl/TNotifyEvent.h"
#include "platform/rtl/TSet.h"
#include "platform/rtl/Types.h"
#include "platform/wcl/TAlignment.h"
#include "platform/wcl/TColor.h"
#include "platform/wcl/TCustomControl.h"
#include "platform/wcl/THeaderControl.h"
#include "platform/wcl/TScrollBar.h"
#include "platform/wcl/TScrollStyle.h"
#include "platform/wcl/TShiftState.h"
#include "treelist/TItemRef.h"
#include "treelist/TObjectList.h"
#include "treelist/TRecordItemList.h"
#include "treelist/TShownRowsCache.h"
#include "treelist/TStampedEvent.h"
#include "treelist/TTreeListSortKey.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TTreeListRecordItem.h"
#include "treelist/findControl.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TBitmap;
class TFont;
class TImageList;
class TPopupMenu;

enum TTreeListViewOption {
    tlvoMultiSelect,
    tlvoToolTips,
    tlvoRightMouseSelects,
    tlvoHotTrackRecordTextItems,
    tlvoStriped,
    tlvoStripInvisibleItems,
    tlvoColumnsDragable,
    tlvoSorted,
    tlvoAlwaysFullRepaint,
    tlvoDragScrolling
};
using TTreeListViewOptions = TSet<TTreeListViewOption>;

enum TTreeListInternOption { tlioDeleting, tlioUpdating };
using TTreeListInternOptions = TSet<TTreeListInternOption>;

enum TLineMode { lmNone, lmSolid, lmDot };
enum TExpandMode { emExpandByClick, emExpandByDoubleClick, emExpandNot };
enum TCustomDrawEventTyp { cdetPrePaint, cdetPostPaint };
// The rubber band: not running, or dragged with the left or the right button.
enum TMouseSelecting { msNone, msLeft, msRight };

using TCompareTreeListItemsEvent =
    std::function<void(TObject* sender, TTreeListItem* item1, TTreeListItem* item2, int32_t& result)>;
using TUserSortItemsEvent = std::function<void(TObject* sender, int32_t& sortColumn, bool& invertSorting)>;
using TItemEvent = std::function<void(TObject* sender, TTreeListItem* item)>;
using TRecordItemEvent = std::function<void(TObject* sender, TTreeListRecordItem* recorditem)>;
using TCustomBackgroundDrawEvent =
    std::function<void(TObject* sender, TCustomDrawEventTyp eventTyp_cdet, bool& defaultDraw)>;
using TCustomItemDrawEvent =
    std::function<void(TObject* sender, TCustomDrawEventTyp eventTyp_cdet, TTreeListItem* item, bool& defaultDraw)>;
using TCustomRecordItemDrawEvent = std::function<void(TObject* sender, TCustomDrawEventTyp eventTyp_cdet,
                                                      TTreeListRecordItem* recordItem, bool& defaultDraw)>;
using TCustomRecordItemPositioningEvent = std::function<void(TObject* sender, int32_t visualColumnIndex,
                                                             TTreeListRecordItem* recordItem, TRect& aposition)>;

class TTreeListView : public TCustomControl {
public:
    explicit TTreeListView(TComponent* aowner);
    ~TTreeListView() override;

    QString ClassName() const override { return QStringLiteral("TTreeListView"); }

    void Loaded() override;

    // Update bracket: a flag, not a counter; the first EndUpdate ends it,
    // lays out, paints and sorts when the view keeps its items sorted.
    void BeginUpdate();
    void EndUpdate();

    // Whole rows that fit below the header; 0 when RowHeight is 0.
    int32_t VisibleRowCount();
    // The row at client y; a y on a row's top edge hits no row.
    TTreeListItem* GetItemAtPos(const int32_t y);
    TTreeListRecordItem* GetRecordItemAtPos(const int32_t x, const int32_t y);
    // The header section at index, nil at or beyond the last.
    THeaderSection* ColumnFromOriginalIndex(int32_t index);

    QString serializeColumnWidths();
    QString serializeColumnOrder();
    QString serializeColumnVisibility();
    void deserializeColumnWidths(QString s);
    void deserializeColumnOrder(const QString& s);
    void deserializeColumnVisibility(const QString& s);
    void CreateUserColumnVisibilityPopupMenu();

    void sort();
    // The same sort, letting the caller work meanwhile (let messages
    // through, say): Between runs after every few thousand comparisons, at
    // points where each item stands in its list once, and returns whether
    // to go on. The sort stops when it answers no, when the item lists
    // changed while it ran or when the view was freed meanwhile; it then
    // returns false, the levels hold their items in some order, and the
    // next sort compares them all. A header click meanwhile makes it start
    // over with the new column or direction.
    bool sort(const std::function<bool()>& Between);
    TFindState search(const QString& searchFor, uint32_t searchFields, bool backward, bool extendSelection);
    void ensureVisibility(TTreeListItem* item, int32_t column);
    void UpdateScrollSizeH();
    void UpdateScrollSizeV();
    void UpdateScrollSize();
    void CreateSearchBar();

    void sheduleInternRepaint();
    void internRepaint();
    void invalidateItem(TTreeListItem* item);
    void invalidateAll();
    void internDraw();
    void internPaint(bool calledFromPaintingEvent);

    // Published properties.
    TTreeListViewOptions Options() const { return F_Options; }
    void SetOptions(TTreeListViewOptions value);
    THeaderSections* Columns() const;
    void SetColumns(THeaderSections* value);
    int32_t RowHeight() const { return F_RowHeight; }
    // Odd values are stored one higher; nothing is laid out or painted.
    void SetRowHeight(int32_t value);
    TImageList* Images() const { return F_ImageList; }
    void SetImages(TImageList* value) { F_ImageList = value; }
    TLineMode HorizontalLineMode() const { return F_HorizontalLines; }
    void SetHorizontalLineMode(TLineMode value);
    TColor HorizontalLineColor() const { return F_HorizontalLineColor; }
    void SetHorizontalLineColor(TColor value);
    TLineMode VerticalLineMode() const { return F_VerticalLines; }
    void SetVerticalLineMode(TLineMode value);
    TColor VerticalLineColor() const { return F_VerticalLineColor; }
    void SetVerticalLineColor(TColor value);
    TLineMode RootLineMode() const { return F_RootLines; }
    void SetRootLineMode(TLineMode value);
    TColor RootLineColor() const { return F_RootLineColor; }
    void SetRootLineColor(TColor value);
    TColor ColorSearchMark() const { return f_colorSearchMark; }
    void SetColorSearchMark(TColor value);
    TColor ColorSearchMarkField() const { return f_colorSearchMarkField; }
    void SetColorSearchMarkField(TColor value);
    TExpandMode ExpandMode() const { return F_ExpandMode; }
    void SetExpandMode(TExpandMode value);
    TFont* HotTrackFont() const { return F_HotTrackFont; }
    void SetHotTrackFont(TFont* value);
    TFont* SelectedFont() const { return F_SelectedFont; }
    void SetSelectedFont(TFont* value);
    TFont* SelectedHotTrackFont() const { return F_SelectedHotTrackFont; }
    void SetSelectedHotTrackFont(TFont* value);
    TColor StripedOddColor() const { return F_StripedOddColor; }
    void SetStripedOddColor(TColor value);
    TColor StripedEvenColor() const { return F_StripedEvenColor; }
    void SetStripedEvenColor(TColor value);
    TColor SelectBackColor() const { return F_SelectBackColor; }
    void SetSelectBackColor(TColor value);
    TColor ButtonColor() const { return F_ButtonColor; }
    void SetButtonColor(TColor value);
    TColor BackGroundColor() const { return F_BgColor; }
    void SetBackGroundColor(TColor value);
    TTreeListItems* Items() const { return F_Items; }
    // The own list holds the same item objects afterwards (shared).
    void SetItems(TTreeListItems* value);
    TScrollStyle Scrollbars() const { return F_ScrollStyle; }
    void SetScrollbars(TScrollStyle value);
    bool HeaderVisible() const { return F_HeaderVisible; }
    void SetHeaderVisible(bool value);

    // Public properties.
    int32_t selCount() const { return F_SelCount; }
    TTreeListItem* focused() const { return F_Focused; }
    void Setfocused(TTreeListItem* Value);
    TTreeListItem* Selected() const { return F_Focused; }
    // Selects Value alone and focuses it.
    void SetSelected(TTreeListItem* Value);
    int32_t SortColumn() const { return F_SortColumn; }
    void SetSortColumn(int32_t value);
    TSearchBar* SearchBar() const { return F_SearchBar; }
    int32_t TopPos();
    TTreeListItem* TopItem();
    // Writing the top item has no effect.
    void SetTopItem(TTreeListItem*) {}
    bool TopItemIsEvenItem();
    int32_t TopItemVisualIndex();
    bool DrawingEvenItem() const { return F_DrawingEvenItem; }
    int32_t DrawingYPos() const { return F_DrawingYPos; }
    TRect DrawingRecordItemRect() const { return F_DrawingRecordItemRect; }

    // Assigning a handler makes the next sort compare every item again.
    TStampedEvent<void(TObject* sender, TTreeListItem* item1, TTreeListItem* item2, int32_t& result)> OnCompareItems;
    // Optional: the key of an item, which must follow the order of
    // OnCompareItems (see TTreeListSortKey). Two items whose keys differ are
    // then ordered by their keys alone (inverted with the sort), without
    // OnCompareItems; this saves reading two items' cells for most
    // comparisons when many items are placed among many others. Assigning
    // a handler makes the keys be asked again.
    TStampedEvent<void(TObject* sender, TTreeListItem* item, TTreeListSortKey& key)> OnSortKey;
    TUserSortItemsEvent OnUserSortItemsEvent;
    TNotifyEvent OnItemsSortedEvent;
    TNotifyEvent OnVScrollBarChange;
    TNotifyEvent OnHScrollBarChange;
    TCustomBackgroundDrawEvent OnCustomBgDraw;
    TCustomItemDrawEvent OnCustomItemDraw;
    TCustomRecordItemDrawEvent OnCustomRecordItemDraw;
    TCustomRecordItemPositioningEvent OnCustomRecordItemPositioning;
    TRecordItemEvent OnClickAtRecordItem;
    TItemEvent OnClickAtItem;
    TItemEvent OnSelect;
    TItemEvent OnItemCollapsed;
    TItemEvent OnItemExpanded;
    TSectionNotifyEvent OnHeaderSectionResize;
    TSectionTrackEvent OnHeaderSectionTrack;

    // The cell under the mouse while hot tracking.
    TTreeListRecordItem* hotTrackedRecordItem = nullptr;
    // The row whose cells held the hot-tracked cell when the mouse found it.
    TTreeListItem* hotTrackedRow = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& message) override;
    void Paint() override;

    // Fires OnSelect for a non-nil item.
    virtual void DoSelect(TTreeListItem* item);
    // Places the header, the scroll bars and the find bar's neighbours.
    virtual void UpdateControlPositions();

    void beginRedrawBlock();
    void endRedrawBlock();
    void relayoutAndPaint();
    void itemListEvent(TObjectList* list, TListEventTyp typ);
    void recordItemListEvent(TObjectList* list, TListEventTyp typ);
    int32_t windowHeightOf(TWinControl* control);
    int32_t usableHeight();
    void headerSectionTrack(THeaderControl* HeaderControl, THeaderSection* Section, int32_t Width,
                            TSectionTrackState State);
    void headerSectionResize(THeaderControl* HeaderControl, THeaderSection* Section);
    void headerSectionClick(THeaderControl* HeaderControl, THeaderSection* Section);

    bool doCustomBgDraw(TCustomDrawEventTyp eventTyp);
    bool doCustomItemDraw(TCustomDrawEventTyp eventTyp, TTreeListItem* item);
    bool doCustomRecordItemDraw(TCustomDrawEventTyp eventTyp, TTreeListRecordItem* recordItem, const TRect& cellRect);

    // Painting.
    void DrawDottedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor color);
    void DrawCellText(const QString& text, int32_t xOffset, TAlignment alignment, const TRect& cellRect,
                      bool isMarkCell);
    // The same with the text to mark given (the find bar's text): its
    // occurrences are marked.
    void DrawCellText(const QString& text, int32_t xOffset, TAlignment alignment, const TRect& cellRect,
                      bool isMarkCell, const QString& searchText);
    // The pen, brush and font the rubber band is drawn and removed with.
    void prepareFocusRectCanvas();
    // Message 2149 with wParam 1 arrived: the pending repaint, if any.
    void sheduledRepaintArrived();

    // Sorting.
    int32_t compareItems(TTreeListItem* item1, TTreeListItem* item2);
    static int32_t naturalCompare(const QString& a, const QString& b);
    bool sortTree(TSortPauses* pauses);
    // item's cells changed: its order may have.
    void itemCellsChanged(TTreeListItem* item);
    // Alive is cleared when the view is freed, during a pause perhaps.
    bool sortWith(TSortPauses* pauses, const bool& alive);
    // The sort of a header click, letting messages through.
    void sortLettingInputThrough();

    // Focus and selection, scroll bars.
    void deselectAll(TTreeListItems* list);
    // Deselects list's items from index from on and their descendants;
    // false when an OnSelect handler took items out of the tree on the way.
    bool deselectEach(TTreeListItems* list, int32_t from = 0);
    // The walk of deselectEach over the whole tree, begun at the focused row
    // when that is the only selected one; false when it is not, or when
    // handlers took rows out.
    bool deselectOnlySelected();
    void applyMouseSelection(TTreeListItems* list);
    void selectRange(TTreeListItem* first, TTreeListItem* last, bool mouse);
    void navigateTo(TTreeListItem* target, TShiftState shift);
    // Moves the vertical position back to the last full page when it lies
    // beyond; true when it moved.
    bool keepLastPageFull();
    void vScrollBarChange(TObject* Sender);
    void hScrollBarChange(TObject* Sender);
    void postInternMessage(uint32_t msg, uintptr_t wParam);
    // Runs body under the redraw block, releasing it also when body raises.
    void withRedrawBlock(const std::function<void()>& body);

    // The view's private message; its wParam says what is due: a pending
    // repaint, the wheel's rotation, or a horizontal scroll step.
    static constexpr uint32_t internMessage = 2149;
    enum : uintptr_t { internRepaintDue = 1, internWheelDue = 2, internHScrollDue = 3 };

    // The find bar's handlers.
    void searchBarSearch(TObject* Sender, bool incremental, bool backwards);
    void searchBarHighlightChanged(TObject* Sender);
    void searchBarShow(TObject* Sender);
    void searchBarClose(TObject* Sender);
    void searchBarKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

    // The window procedure's steps for key, button, move and wheel messages
    // and for the private message.
    void wmKeyDown(TMessage& message);
    void wmKeyUp(TMessage& message);
    void wmButtonDown(TMessage& message);
    void wmMouseMove(TMessage& message);
    void wmButtonUp(TMessage& message);
    void wmButtonDblClk(TMessage& message);
    void wmInternMessage(uintptr_t due);
    // Whether client x lies inside row's expand button.
    bool onExpandButton(TTreeListItem* row, int32_t x);
    // Hands the message to the inherited window procedure; false when an
    // event handler freed the view meanwhile.
    bool passOn(TMessage& message);
    // A reference to item to hold across an event handler.
    // Every item was taken out of the tree at once, to be freed later:
    // drops each reference to one but the focused item, which the caller
    // unsets through Setfocused once the list is reported empty.
    void forgetItems();
    TItemRef keep(TTreeListItem* item) const;
    // The item of ref, or nil once an event handler freed it or took it out
    // of the tree (by the list change events) since ref was made.
    TTreeListItem* stillInTree(const TItemRef& ref) const;

    bool F_HeaderVisible = false;
    TScrollStyle F_ScrollStyle = ssNone;
    TTreeListInternOptions InternOptions_tlio;
    TBitmap* doubleBuffer = nullptr;
    int32_t F_LastPaintedWidth = 0;
    int32_t F_LastPaintedHeight = 0;
    int32_t f_RedrawBlock = 0;
    TList* f_invalidatedItems = nullptr;
    bool f_invalidateAll = false;
    bool f_bufferComplete = false;
    int32_t TreeColumnIndentation = 0;
    TTreeListItem* F_TopItem = nullptr;
    bool F_TopItemEven = false;
    int32_t F_SortColumn = 0;
    bool F_SortColumnInverted = false;
    TTreeListItems* F_Items = nullptr;
    THeaderControl* F_Header = nullptr;
    TPopupMenu* F_HeaderColumnPopupMenu = nullptr;
    TScrollBar* F_VScroll = nullptr;
    TScrollBar* F_HScroll = nullptr;
    int32_t F_RowHeight = 0;
    TImageList* F_ImageList = nullptr;
    TExpandMode F_ExpandMode = emExpandByClick;
    int32_t F_SelCount = 0;
    TTreeListItem* F_Focused = nullptr;
    TTreeListItem* F_BaseSelect = nullptr;
    TTreeListViewOptions F_Options;
    TRect F_TreeSectionPos;
    TFont* F_HotTrackFont = nullptr;
    TFont* F_SelectedFont = nullptr;
    TFont* F_SelectedHotTrackFont = nullptr;
    TColor F_SelectBackColor = 0;
    TColor F_ButtonColor = 0;
    TColor F_BgColor = 0;
    TColor F_StripedOddColor = 0;
    TColor F_StripedEvenColor = 0;
    TLineMode F_HorizontalLines = lmNone;
    TColor F_HorizontalLineColor = 0;
    TLineMode F_VerticalLines = lmNone;
    TColor F_VerticalLineColor = 0;
    TLineMode F_RootLines = lmNone;
    TColor F_RootLineColor = 0;
    int32_t F_MouseWheelDelta = 0;
    bool F_DrawingEvenItem = false;
    int32_t F_DrawingYPos = 0;
    TRect F_DrawingRecordItemRect;
    uint32_t F_SheduledRepaint = 0;
    uint32_t F_SheduledHScroll = 0;
    TPoint F_RealClickPos;
    TPoint F_RealMousePos;
    int32_t F_ScrollClickPos = 0;
    uint32_t F_LastMouseMove = 0;
    TTreeListItem* F_ClickedItem = nullptr;
    TMouseSelecting F_MouseSelecting = msNone;
    bool F_MouseSelectingFocusRectDraw = false;
    TRect F_MouseSelectingFocusRect;
    TTreeListItem* f_searchMarkItem = nullptr;
    int32_t f_searchMarkCol = 0;
    int32_t f_searchMarkStart = 0;
    int32_t f_searchMarkLen = 0;
    bool f_searchMarkVisible = false;
    bool f_searchActivated = false;
    TColor f_colorSearchMark = 0;
    TColor f_colorSearchMarkField = 0;
    TSearchBar* F_SearchBar = nullptr;
    TFindState F_NewSearchBarFindState;
    bool F_HighlightAll = false;
    // Message 2149 with wParam 1 is posted and not yet handled.
    bool f_repaintMessageQueued = false;
    // What changed since the last sort.
    TTreeListSortState f_sortState;
    // The top-level list's count of shown rows (GetRealItemCount), -1 until
    // counted again after a change of the items or of an expansion.
    int32_t f_shownRowCount = -1;
    // Items freed or taken out of a list so far; a reference made since the
    // last change needs no search of the tree.
    uint64_t f_itemsGone = 0;
    // Changes of the item lists so far (adds, removals, moves, sorts): a
    // sort that lets its caller work sees whether the caller made one.
    uint64_t f_listChanges = 0;
    // Sorts under way that let their caller work; a header click during
    // one asks it to start over with the new column or direction.
    int32_t f_passingSorts = 0;
    bool f_sortAgain = false;
    // Cleared when the view is freed: a sort paused when that happened
    // returns without touching it.
    std::shared_ptr<bool> f_alive = std::make_shared<bool>(true);
    // The rows the items' lists show, kept between changes.
    TShownRowsCache f_shownRows;

    friend class TTreeListItem;
    friend class TTreeListItems;
    friend class TTreeListRecordItem;
    friend class TRecordItemList;
};
