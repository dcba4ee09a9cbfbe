// The view's window procedure: keyboard, mouse, wheel and its private
// message; and forgetting its image list when that goes away.

#include "treelist/TreeListView.h"

#include "platform/wcl/TImageList.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/WinApi.h"

namespace {

// Width of the expand button, whose left edge getButtonLeft gives.
constexpr int32_t buttonWidth = 9;
// Squared distance the mouse must move from the press to start a band.
constexpr int32_t bandStartDistance2 = 100;
// Mouse moves closer together than this are left to OnMouseMove alone.
constexpr uint32_t mouseMoveInterval = 20;
// One wheel notch in the units WM_MOUSEWHEEL reports; wmInternMessage scrolls one row per notch,
// so a summed delta of 240 scrolls two rows.
constexpr int32_t wheelNotch = 120;

// True when neither Shift nor Ctrl is held; Alt is not looked at.
bool noModifier(TShiftState shift)
{
    return !shift.Contains(ssShift) && !shift.Contains(ssCtrl);
}

} // namespace

// Sends each message to its handler. The key and mouse handlers decide for themselves whether the
// inherited procedure sees the message. WM_ERASEBKGND, WM_GETDLGCODE, the wheel and the private
// message are answered here and never passed on.
void TTreeListView::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SIZE:
        // A resize during construction comes before the children exist.
        if (F_Header && F_VScroll && F_HScroll) {
            // Layout first, then scroll ranges, then a repaint flagged as coming from a painting
            // event, so each step runs after the one before it.
            UpdateControlPositions();
            UpdateScrollSize();
            internPaint(true);
        }
        TCustomControl::WndProc(message);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // A repaint is asked for both when focus is gained and when it is lost, before the
        // inherited handling runs.
        internPaint(false);
        TCustomControl::WndProc(message);
        break;
    case WM_ERASEBKGND:
        // Reports the background as erased without erasing it, so all drawing is left to painting.
        message.Result = 1;
        break;
    case WM_GETDLGCODE:
        // Asks the dialog manager to hand arrow keys and characters to this control rather than
        // use them for dialog navigation.
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        break;
    case WM_KEYDOWN:
        wmKeyDown(message);
        break;
    case WM_KEYUP:
        wmKeyUp(message);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        wmButtonDown(message);
        break;
    case WM_MOUSEMOVE:
        wmMouseMove(message);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        wmButtonUp(message);
        break;
    case WM_LBUTTONDBLCLK:
        wmButtonDblClk(message);
        break;
    case WM_MOUSEWHEEL:
        // Deltas are summed and applied later through the private message, so wheel events that
        // arrive before it are handled together. With the scrollbar hidden or disabled the wheel
        // is dropped.
        if (F_VScroll->Visible() && F_VScroll->Enabled()) {
            F_MouseWheelDelta += GET_WHEEL_DELTA_WPARAM(message.WParam);
            postInternMessage(internMessage, internWheelDue);
        }
        break;
    case internMessage:
        // WParam tells which deferred job is due.
        wmInternMessage(uintptr_t(message.WParam));
        break;
    default:
        TCustomControl::WndProc(message);
        break;
    }
}

// The keys of the table move the focus through the tree and are consumed;
// every other key goes on to OnKeyDown.
void TTreeListView::wmKeyDown(TMessage& message)
{
    const WORD key = WORD(message.WParam);
    const TShiftState shift = KeyDataToShiftState(message.LParam);
    TTreeListItem* focus = F_Focused;
    const int32_t count = F_Items->Count();
    // first and last are the first and last top-level rows, or null on an empty list.
    TTreeListItem* first = count > 0 ? F_Items->Get(0) : nullptr;
    TTreeListItem* last = count > 0 ? F_Items->Get(count - 1) : nullptr;
    TTreeListItem* target = nullptr;
    switch (key) {
    case VK_BACK:
        // Backspace moves to the parent; on a top-level row the target stays null.
        if (focus)
            target = focus->Parent();
        break;
    case VK_SPACE:
        // Ctrl+Space toggles the focused row's selection, and Ctrl+Shift+Space hands the row to
        // the view's SetSelected. Either way the row becomes F_BaseSelect if it still exists, and
        // no target is set.
        if (focus && shift.Contains(ssCtrl)) {
            const TItemRef kept = keep(focus);
            if (shift.Contains(ssShift))
                SetSelected(focus);
            else
                focus->SetSelected(!focus->Selected());
            // An OnSelect handler may have freed the row.
            if (TTreeListItem* still = stillInTree(kept))
                F_BaseSelect = still;
        }
        break;
    case VK_PRIOR:
        // PageUp and PageDown move by the number of visible rows. With no focus they jump to the
        // first or last top-level row.
        target = focus ? focus->GetPrevVisibleItem(VisibleRowCount()) : first;
        break;
    case VK_NEXT:
        target = focus ? focus->GetNextVisibleItem(VisibleRowCount()) : last;
        break;
    case VK_END:
        // End goes to the deepest visible row under the last top-level row, which is the last row
        // drawn.
        target = last ? last->GetLastVisibleSubSubItem() : nullptr;
        break;
    case VK_HOME:
        target = first;
        break;
    case VK_LEFT:
        if (focus) {
            // Left on an expanded parent collapses it and keeps the focus there. Otherwise the
            // focus climbs to the parent, or stays on a top-level row.
            if (focus->Expanded() && focus->HasSubItems()) {
                const TItemRef kept = keep(focus);
                focus->Collapse();
                // OnItemCollapsed may have rebuilt the rows.
                target = stillInTree(kept);
            } else {
                target = focus->Parent() ? focus->Parent() : focus;
            }
        }
        break;
    case VK_UP:
        target = focus ? focus->GetPrevVisibleItem(1) : first;
        break;
    case VK_RIGHT:
        if (focus) {
            const TItemRef kept = keep(focus);
            // Right expands a collapsed row. The focus then moves to the first child if there is
            // one, or stays on the row.
            if (!focus->Expanded())
                focus->Expand();
            // OnItemExpanded may have rebuilt the rows.
            focus = stillInTree(kept);
            if (focus)
                target = focus->HasSubItems() ? focus->SubItems()->Get(0) : focus;
        }
        break;
    case VK_DOWN:
        target = focus ? focus->GetNextVisibleItem(1) : first;
        break;
    default:
        TCustomControl::WndProc(message);
        // Keys outside the table return here so that navigateTo is not reached.
        return;
    }
    // Only the arrow keys mark the message handled; the other table keys leave Result as it was.
    if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN)
        message.Result = 1;
    // Every table key ends here, including those whose target stayed null.
    navigateTo(target, shift);
}

// Acts on release. The context-menu key opens the popup menu at the mouse cursor, not at the
// focused row. Ctrl+F shows the search bar and Escape hides it. Each of these is consumed and
// every other key is passed on.
void TTreeListView::wmKeyUp(TMessage& message)
{
    const WORD key = WORD(message.WParam);
    if (key == VK_APPS && PopupMenu()) {
        TPoint cursor;
        GetCursorPos(cursor);
        PopupMenu()->Popup(cursor.X, cursor.Y);
        return;
    }
    if (key == 'F' && F_SearchBar && KeyDataToShiftState(message.LParam).Contains(ssCtrl)) {
        F_SearchBar->Show();
        return;
    }
    if (key == VK_ESCAPE && F_SearchBar) {
        F_SearchBar->Hide();
        return;
    }
    TCustomControl::WndProc(message);
}

void TTreeListView::wmButtonDown(TMessage& message)
{
    const int32_t x = GET_X_LPARAM(message.LParam);
    const int32_t y = GET_Y_LPARAM(message.LParam);
    const TShiftState shift = KeyDataToShiftState(LPARAM(message.WParam));
    const bool left = message.Msg == WM_LBUTTONDOWN;
    // Focus is taken before the hit test, so a press on the scrollbar strip focuses the view too.
    if (!ComponentState().Contains(csDesigning) && CanFocus())
        SetFocus();
    // Presses at or below the top of the horizontal scrollbar get only the inherited handling.
    if (y >= F_HScroll->Top()) {
        TCustomControl::WndProc(message);
        return;
    }
    TTreeListItem* row = GetItemAtPos(y);
    // With click expansion, a left press inside the expand button toggles the row before any
    // selection happens.
    if (left && F_ExpandMode == emExpandByClick && row && onExpandButton(row, x)) {
        const TItemRef kept = keep(row);
        row->SetExpanded(!row->Expanded());
        // The expand handlers may have rebuilt the rows: a row that is gone
        // was not pressed.
        row = stillInTree(kept);
    }
    TTreeListItem* target = nullptr;
    TItemRef keptTarget;
    // A right press takes part only when tlvoRightMouseSelects is set.
    if (left || F_Options.Contains(tlvoRightMouseSelects)) {
        F_ClickedItem = row;
        F_ScrollClickPos = F_VScroll->Position();
        // The press is stored in content coordinates for banding and drag scrolling. The vertical
        // bar counts rows and the horizontal bar pixels, so y 40 at row position 5 with row height
        // 18 gives 40 + 90 = 130.
        F_RealClickPos = TPoint(x + F_HScroll->Position(), y + F_VScroll->Position() * F_RowHeight);
        // With drag scrolling, an unmodified press selects nothing here; wmButtonUp navigates to
        // the row on release instead.
        if (row && !(noModifier(shift) && F_Options.Contains(tlvoDragScrolling))) {
            // A right click on a selected row keeps the selection.
            if (left || !row->Selected())
                target = row;
            keptTarget = keep(target);
            if (target && F_Options.Contains(tlvoMultiSelect) && shift.Contains(ssCtrl))
                target->SetSelected(!target->Selected());
        }
        // A band still marked active is closed and its marks applied when the press targets the
        // pressed row, and also when the press hits no row at all (both null).
        if (F_MouseSelecting != msNone && target == row) {
            F_MouseSelecting = msNone;
            applyMouseSelection(F_Items);
        }
    }
    if (!passOn(message))
        return;
    // Navigation waits until the inherited mouse events have run, and is dropped if the target row
    // was freed during them.
    navigateTo(stillInTree(keptTarget), shift);
}

void TTreeListView::wmMouseMove(TMessage& message)
{
    if (!passOn(message))
        return;
    const uint32_t now = GetTickCount();
    // Moves within 20 ms of the last handled move are cut off after the events have run. The now >
    // last test means a tick count that has wrapped to a smaller value is always handled.
    if (now > F_LastMouseMove && now < F_LastMouseMove + mouseMoveInterval)
        return;
    F_LastMouseMove = now;

    const int32_t x = GET_X_LPARAM(message.LParam);
    const int32_t y = GET_Y_LPARAM(message.LParam);
    const TShiftState shift = KeyDataToShiftState(LPARAM(message.WParam));
    // Only the two button bits are kept, so leftOnly means left without right, whatever keys are
    // held.
    const WPARAM buttons = message.WParam & (MK_LBUTTON | MK_RBUTTON);
    const bool leftOnly = buttons == MK_LBUTTON;
    const bool rightOnly = buttons == MK_RBUTTON;

    // Rubber band.
    if (F_ClickedItem && F_Options.Contains(tlvoMultiSelect) &&
        (leftOnly || (rightOnly && F_Options.Contains(tlvoRightMouseSelects)))) {
        F_RealMousePos = TPoint(x + F_HScroll->Position(), y + F_VScroll->Position() * F_RowHeight);
        if (F_MouseSelecting == msNone) {
            // In 64 bits: far down a long list the content distance of a
            // scrolled drag squares beyond 32 bits.
            const int64_t dx = int64_t(F_RealClickPos.X) - F_RealMousePos.X;
            const int64_t dy = int64_t(F_RealClickPos.Y) - F_RealMousePos.Y;
            // The band starts once the pointer is more than 10 pixels from the press in content
            // space. A move of 6 across and 8 down (100) is not enough; 8 and 7 (113) is.
            if (dx * dx + dy * dy > bandStartDistance2) {
                F_MouseSelecting = rightOnly ? msRight : msLeft;
                // Undoes the press's Ctrl inversion: the band's marks invert it.
                if (shift.Contains(ssCtrl))
                    F_ClickedItem->SetSelected(!F_ClickedItem->Selected());
            }
        }
        if (F_MouseSelecting != msNone) {
            if (TTreeListItem* row = GetItemAtPos(y)) {
                const TItemRef kept = keep(row);
                // Each move reselects from the pressed row to the row under the mouse, passing
                // Ctrl on. It then scrolls the reached row into view if that row still exists.
                selectRange(F_ClickedItem, row, shift.Contains(ssCtrl));
                ensureVisibility(stillInTree(kept), -1);
            }
        }
    }

    // Tooltip.
    TTreeListItem* cellRow = nullptr;
    TTreeListRecordItem* cell = nullptr;
    // Tooltips and hot tracking look only at the item area: left of the vertical scrollbar, and
    // strictly between its top and the horizontal scrollbar's top.
    if (x < F_VScroll->Left() && F_VScroll->Top() < y && y < F_HScroll->Top()) {
        cellRow = GetItemAtPos(y);
        cell = cellRow ? cellRow->GetRecordItemAtPos(this, x) : nullptr;
    }
    if (cell && F_Options.Contains(tlvoToolTips)) {
        THeaderSection* column = ColumnFromOriginalIndex(cell->Index());
        // The full text is hinted only when the cell needs more than the column width minus 10.
        // For example, 95 needed in a 100-wide column shows a hint, but 90 does not.
        if (column && cell->GetNecessaryWidth(this) + 10 > column->Width()) {
            SetHint(cell->Text());
            SetShowHint(true);
        } else {
            SetShowHint(false);
        }
    }

    // Hot tracking.
    if (F_Options.Contains(tlvoHotTrackRecordTextItems) && cell != hotTrackedRecordItem) {
        // Work happens only when the hovered cell changes. The old and new rows are invalidated,
        // the cursor follows, and one paint covers both. hotTrackedRow keeps the row so it can be
        // invalidated later.
        if (hotTrackedRecordItem)
            invalidateItem(hotTrackedRow);
        hotTrackedRecordItem = cell;
        hotTrackedRow = cellRow;
        if (cell) {
            invalidateItem(cellRow);
            SetCursor(crHandPoint);
        } else {
            SetCursor(crDefault);
        }
        internPaint(false);
    }

    // Drag scrolling: the content follows the mouse.
    if (F_Options.Contains(tlvoDragScrolling) && (message.WParam & MK_LBUTTON) && F_RowHeight != 0) {
        // This reduces to click position minus (y − press y − rowHeight/2) / rowHeight. With row
        // height 18, position 10 and a press at y 50, dragging to y 100 gives 41/18 = 2, so the
        // position becomes 8. Dragging to y 40 gives −19/18 = −1, so it becomes 11.
        F_VScroll->SetPosition(F_ScrollClickPos - ((y - F_RowHeight / 2 + F_ScrollClickPos * F_RowHeight -
                                                    F_RealClickPos.Y) / F_RowHeight));
    }
}

void TTreeListView::wmButtonUp(TMessage& message)
{
    const int32_t x = GET_X_LPARAM(message.LParam);
    const int32_t y = GET_Y_LPARAM(message.LParam);
    // Releasing either button ends a band and applies its marks. Because F_ClickedItem is cleared,
    // no click events fire after a band.
    if (F_MouseSelecting != msNone) {
        F_ClickedItem = nullptr;
        F_MouseSelecting = msNone;
        applyMouseSelection(F_Items);
    }
    TItemRef target;
    // A left release over the pressed row counts as a click.
    if (message.Msg == WM_LBUTTONUP && F_ClickedItem && F_ClickedItem == GetItemAtPos(y)) {
        if (OnClickAtRecordItem)
            if (TTreeListRecordItem* cell = F_ClickedItem->GetRecordItemAtPos(this, x))
                OnClickAtRecordItem(this, cell);
        // The handler may have freed the row, which clears the clicked item.
        if (OnClickAtItem && F_ClickedItem)
            OnClickAtItem(this, F_ClickedItem);
        // The press selected nothing under drag scrolling, so the released row is navigated to
        // now.
        if (F_Options.Contains(tlvoDragScrolling))
            target = keep(F_ClickedItem);
    }
    if (!passOn(message))
        return;
    navigateTo(stillInTree(target), KeyDataToShiftState(LPARAM(message.WParam)));
}

void TTreeListView::wmButtonDblClk(TMessage& message)
{
    const int32_t x = GET_X_LPARAM(message.LParam);
    const int32_t y = GET_Y_LPARAM(message.LParam);
    // With double-click expansion, a double click inside the expand button toggles the row. The
    // message is passed on either way.
    if (y < F_HScroll->Top() && F_ExpandMode == emExpandByDoubleClick) {
        TTreeListItem* row = GetItemAtPos(y);
        if (row && onExpandButton(row, x))
            row->SetExpanded(!row->Expanded());
    }
    TCustomControl::WndProc(message);
}

// Carries out work deferred through postInternMessage; values it does not know are ignored.
void TTreeListView::wmInternMessage(uintptr_t due)
{
    switch (due) {
    case internRepaintDue:
        sheduledRepaintArrived();
        break;
    case internWheelDue:
        // Whole notches only; the remainder of a notch is dropped.
        if (F_MouseWheelDelta <= -wheelNotch || F_MouseWheelDelta >= wheelNotch) {
            // A delta of 300 gives 2 rows and drops the leftover 60. A delta of 100 waits for
            // more. Positive deltas lower the position.
            const int32_t rows = F_MouseWheelDelta / wheelNotch;
            F_MouseWheelDelta = 0;
            F_VScroll->SetPosition(F_VScroll->Position() - rows);
        }
        break;
    case internHScrollDue:
        // Forgets the hot cell, lays out the controls, repaints fully, then clears the scheduled
        // flag before the handler is told.
        hotTrackedRecordItem = nullptr;
        UpdateControlPositions();
        internRepaint();
        F_SheduledHScroll = 0;
        if (OnHScrollBarChange)
            OnHScrollBarChange(F_HScroll);
        break;
    default:
        break;
    }
}

bool TTreeListView::onExpandButton(TTreeListItem* row, int32_t x)
{
    const int32_t bx = row->getButtonLeft();
    // Strictly inside the button: with its left edge at 25, x values from 26 to 33 hit.
    return bx < x && x < bx + buttonWidth;
}

// Hands the message to the inherited procedure; false when an event
// handler freed the view meanwhile.
bool TTreeListView::passOn(TMessage& message)
{
    // The token is taken before the call, so if it has expired afterwards the view was destroyed
    // during the call.
    std::weak_ptr<void> alive = AliveToken();
    TCustomControl::WndProc(message);
    return !alive.expired();
}


void TTreeListView::Notification(TComponent* AComponent, TOperation Operation)
{
    // Drops the pointer to an image list being removed, so getTextOffset and painting see null.
    // The inherited handling still runs.
    if (Operation == opRemove && AComponent == F_ImageList)
        F_ImageList = nullptr;
    TCustomControl::Notification(AComponent, Operation);
}
