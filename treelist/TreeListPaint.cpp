// Painting: the invalidation set, the coalescing repaint scheduler, the back
// buffer, the picture composed row by row and cell by cell, and the
// teardown, whose order keeps the items' last calls away from freed
// controls.

#include "treelist/TreeListView.h"

#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/THeaderControl.h"
#include "platform/wcl/THeaderSection.h"
#include "platform/wcl/THeaderSections.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TScrollBar.h"
#include "platform/wcl/WinApi.h"

#include <algorithm>

namespace {

// The back buffer is sized to the next multiple of this above the view, so small resizes keep the
// same bitmap: a width of 300 gives 300 - 44 + 128 = 384, and an exact 256 still gives 384.
constexpr int32_t kBufferStep = 128;
constexpr int32_t kLevelIndent = 15;
constexpr int32_t kTreeColumnIndentation = 13;
constexpr int32_t kTextInset = 3;
constexpr int32_t kButtonSize = 9;
// Milliseconds, as GetTickCount counts them, that a scheduled repaint may wait before a later
// request paints at once.
constexpr uint32_t kRepaintInterval = 20;
constexpr uint32_t kCellTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// The view's canvas draws into another image until this goes out of scope,
// also when a handler raises on the way.
class CanvasRedirect {
public:
    // While redirected, the canvas's change handler is moved out and left empty, so drawing into
    // the buffer calls no handler; the destructor puts back both the target and the handler.
    CanvasRedirect(TCanvas* canvas, TCanvas* target)
        : FCanvas(canvas)
        , FSaved(canvas->Target())
        , FSavedChanged(std::move(canvas->OnChanged))
    {
        canvas->OnChanged = nullptr;
        canvas->SetTarget(target->Target());
    }
    ~CanvasRedirect()
    {
        FCanvas->SetTarget(FSaved);
        FCanvas->OnChanged = std::move(FSavedChanged);
    }
    CanvasRedirect(const CanvasRedirect&) = delete;
    CanvasRedirect& operator=(const CanvasRedirect&) = delete;

private:
    TCanvas* FCanvas;
    QImage* FSaved;
    std::function<void(const TRect&)> FSavedChanged;
};

// Lower-cases the letters A to Z only, as the search does.
QString lowerAscii(const QString& s)
{
    QString r = s;
    // Only A to Z change, so the lower-cased text keeps its length and an index found in it holds
    // in the original text too.
    for (QChar& c : r) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    }
    return r;
}

} // namespace

// ---------------------------------------------------------------- invalidation

void TTreeListView::invalidateItem(TTreeListItem* item)
{
    // Once the whole view is due, single items need not be noted.
    if (f_invalidateAll)
        return;
    if (F_Options.Contains(tlvoAlwaysFullRepaint)) {
        f_invalidateAll = true;
        return;
    }
    // An item already noted is not noted twice.
    if (f_invalidatedItems->IndexOf(item) >= 0)
        return;
    f_invalidatedItems->Add(item);
    // Capacity is the number of rows that fit in the view's height. With a height of 200 and rows
    // of 20 it is 10, and the 11th distinct item switches to a whole repaint. A row height of 0
    // gives 0, so the first item switches.
    const int32_t capacity = F_RowHeight == 0 ? 0 : Height() / F_RowHeight;
    if (f_invalidatedItems->Count() > capacity) {
        f_invalidateAll = true;
        f_invalidatedItems->Clear();
    }
}

void TTreeListView::invalidateAll()
{
    f_invalidateAll = true;
    F_TopItem = nullptr;
    f_invalidatedItems->Clear();
}

// ---------------------------------------------------------------- scheduling

void TTreeListView::sheduleInternRepaint()
{
    // Without a window handle there is nothing to post the message to.
    if (!HandleAllocated())
        return;
    // A view no one can see is marked for a whole repaint, which it gets
    // once shown: a hidden list filled row by row, with messages let
    // through after each, posts no message a row.
    if (!Showing()) {
        invalidateAll();
        f_bufferComplete = false;
        return;
    }
    // 0 means no repaint is scheduled; otherwise it holds the tick of the first request still
    // waiting.
    if (F_SheduledRepaint == 0) {
        F_SheduledRepaint = GetTickCount();
        // A message still queued serves this request as well as a new one
        // would: it repaints whatever is pending when it arrives. Filling a
        // list asks once per row, so this saves a message per row.
        if (!f_repaintMessageQueued) {
            f_repaintMessageQueued = true;
            PostMessageW(Handle(), internMessage, internRepaintDue, 0);
        }
    } else if (uint32_t(F_SheduledRepaint + kRepaintInterval) < GetTickCount()) {
        // A request more than the interval after the pending one paints now instead of waiting for
        // the message. For example, scheduled at tick 1000, a request at tick 1021 repaints at
        // once, since 1020 < 1021.
        internRepaint();
    }
}

void TTreeListView::sheduledRepaintArrived()
{
    // Cleared first, so that a request made from here on posts a new message.
    f_repaintMessageQueued = false;
    // A request may already have painted at 810 and reset the schedule to 0; then the message has
    // nothing left to do.
    if (F_SheduledRepaint != 0)
        internRepaint();
}

void TTreeListView::internRepaint()
{
    invalidateAll();
    // Reset before painting, because internPaint returns at once while a repaint is scheduled.
    F_SheduledRepaint = 0;
    internPaint(false);
}

// ---------------------------------------------------------------- painting

void TTreeListView::Paint()
{
    // Only a buffer drawn whole can be copied from as it is, so an incomplete one is redrawn
    // completely.
    if (!f_bufferComplete)
        f_invalidateAll = true;
    internPaint(true);
    // The find bar sits over the item area and is repainted after it.
    if (F_SearchBar)
        F_SearchBar->Invalidate();
}

void TTreeListView::prepareFocusRectCanvas()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clBlack);
    canvas->Font()->SetColor(clBlack);
    canvas->TextOut(Width() + 10, 10, QStringLiteral(" "));
}

void TTreeListView::internPaint(bool calledFromPaintingEvent)
{
    // Nothing is painted while the list is updated or torn down, without items or a parent, while
    // blocked, with a repaint still scheduled (that one will paint), or at a size of zero.
    if (InternOptions_tlio.Contains(tlioUpdating) || InternOptions_tlio.Contains(tlioDeleting) || !F_Items
        || f_RedrawBlock > 0 || !Parent() || F_SheduledRepaint != 0 || Width() <= 0 || Height() <= 0)
        return;
    // A view no one can see (a window not shown yet, filled row by row)
    // draws nothing; the window paints it whole once it is shown.
    if (!Showing()) {
        f_invalidateAll = true;
        f_bufferComplete = false;
        Invalidate();
        return;
    }
    // Blocks nested paints that a custom-draw handler might start while this one runs; it is
    // lifted at 940 and in the handler below.
    f_RedrawBlock = 1000;
    try {
        // Rounded up as kBufferStep describes, with the height rounded the same way.
        const int32_t wantedWidth = Width() - Width() % kBufferStep + kBufferStep;
        const int32_t wantedHeight = Height() - Height() % kBufferStep + kBufferStep;
        if (doubleBuffer->Width() != wantedWidth || doubleBuffer->Height() != wantedHeight) {
            // A new bitmap holds nothing, so every row must be drawn into it.
            f_invalidateAll = true;
            // Both at once: the platform's bitmap keeps no width while its
            // height is 0, so width-then-height would lose the width.
            doubleBuffer->SetSize(wantedWidth, wantedHeight);
        } else if ((Width() != F_LastPaintedWidth || Height() != F_LastPaintedHeight) && !f_invalidateAll) {
            // Same buffer but a new view size: only custom background or item drawing can depend
            // on the size, so only then is everything redrawn.
            f_invalidateAll = bool(OnCustomBgDraw) || bool(OnCustomItemDraw);
        }
        F_LastPaintedWidth = Width();
        F_LastPaintedHeight = Height();

        TCanvas* canvas = Canvas();
        // The mouse-selection rectangle drawn by the last paint is drawn again at the same place
        // before the picture changes, which takes it off the screen.
        if (F_MouseSelectingFocusRectDraw) {
            prepareFocusRectCanvas();
            canvas->DrawFocusRect(F_MouseSelectingFocusRect);
            F_MouseSelectingFocusRectDraw = false;
        }

        // The buffer is drawn into only when rows are due or the find bar's state is about to
        // change.
        if (f_invalidatedItems->Count() > 0 || f_invalidateAll
            || (F_SearchBar && F_SearchBar->FindState() != F_NewSearchBarFindState))
            internDraw();

        int32_t cornerBottom = ClientHeight();
        if (F_SearchBar && F_SearchBar->Visible())
            cornerBottom -= F_SearchBar->Height();
        canvas->Pen()->SetStyle(psClear);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBtnFace);
        // Fills the corner between the two scroll bars, down to the top of the find bar when it is
        // shown.
        canvas->Rectangle(F_HScroll->Left() + F_HScroll->Width(), F_VScroll->Top() + F_VScroll->Height(),
                          ClientWidth(), cornerBottom);

        if (F_SearchBar && F_SearchBar->FindState() != F_NewSearchBarFindState)
            F_SearchBar->SetFindState(F_NewSearchBarFindState);

        // Right and bottom edges are exclusive: the item area ends where the
        // bars begin, and its last column and line are shown like the rest.
        const int32_t areaRight = F_VScroll->Left();
        const int32_t areaBottom = F_HScroll->Top();
        // A complete buffer is copied whole; otherwise only the rows that were drawn this time are
        // copied, walking the rows as internDraw does.
        if (f_bufferComplete) {
            const TRect area(0, F_VScroll->Top(), areaRight, areaBottom);
            canvas->CopyRect(area, doubleBuffer->Canvas(), area);
        } else if (f_invalidatedItems->Count() > 0) {
            TTreeListItem* item = TopItem();
            if (item) {
                TItemHierarchyStack stack;
                item->GetParentHierarchyStack(stack);
                // The same starting y as internDraw uses, so each copied strip matches the row
                // drawn there.
                int32_t y = TopPos() + F_VScroll->Position() * F_RowHeight;
                while (item && y <= areaBottom) {
                    if (f_invalidatedItems->IndexOf(item) >= 0) {
                        // The last row is cut off where the item area ends.
                        const TRect row(0, y, areaRight, std::min(y + F_RowHeight, areaBottom));
                        canvas->CopyRect(row, doubleBuffer->Canvas(), row);
                    }
                    item = item->GetNextFromHierarchyStack(stack, true);
                    y += F_RowHeight;
                }
            }
        }

        // The selection rectangle joins the click and current mouse positions, moved by the scroll
        // offsets and ordered corner by corner. With a click at (50, 400), the mouse at (10, 300),
        // 5 rows of 20 scrolled and no horizontal scroll, dy = 100 and the rectangle is (10,
        // 200)-(50, 300).
        F_MouseSelectingFocusRectDraw = F_MouseSelecting != msNone;
        if (F_MouseSelectingFocusRectDraw) {
            const int32_t dy = F_VScroll->Position() * F_RowHeight;
            const int32_t hpos = F_HScroll->Position();
            const int32_t x1 = F_RealClickPos.X - hpos;
            const int32_t y1 = F_RealClickPos.Y - dy;
            const int32_t x2 = F_RealMousePos.X - hpos;
            const int32_t y2 = F_RealMousePos.Y - dy;
            F_MouseSelectingFocusRect = TRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
            prepareFocusRectCanvas();
            canvas->DrawFocusRect(F_MouseSelectingFocusRect);
        }

        // Every noted row is on screen now.
        f_invalidatedItems->Clear();
        f_invalidateAll = false;
        f_RedrawBlock = 0;
    } catch (...) {
        // A raising handler must not leave the view unable to paint: the
        // block goes, the half-drawn buffer counts as incomplete.
        f_invalidatedItems->Clear();
        f_invalidateAll = false;
        f_bufferComplete = false;
        f_RedrawBlock = 0;
        throw;
    }
}

void TTreeListView::internDraw()
{
    // Complete only after a full draw; a partial draw leaves rows of older pictures in the buffer.
    f_bufferComplete = f_invalidateAll;
    // Every draw through Canvas() below goes into the buffer until the function returns, also when
    // a handler raises.
    CanvasRedirect redirect(Canvas(), doubleBuffer->Canvas());
    TCanvas* canvas = Canvas();
    const int32_t hpos = F_HScroll->Position();
    const int32_t areaTop = F_VScroll->Top();
    THeaderSections* sections = F_Header->Sections();
    if (sections->Count() > 0) {
        THeaderSection* first = sections->Items(0);
        // The tree column's horizontal extent in view coordinates, after scrolling; top and bottom
        // are not used.
        F_TreeSectionPos = TRect(first->Left() - hpos, 0, first->Right() - hpos, 0);
    } else {
        F_TreeSectionPos = TRect(-hpos, 0, -hpos, 0);
    }
    // Striping starts from the parity of the top item and alternates from there.
    F_DrawingEvenItem = TopItemIsEvenItem();

    // The background is filled unless the custom background handler declines the pre-paint stage.
    const bool background = doCustomBgDraw(cdetPrePaint);
    if (background) {
        canvas->Pen()->SetStyle(psClear);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(F_BgColor);
        canvas->FillRect(TRect(0, areaTop, doubleBuffer->Width(), doubleBuffer->Height()));
    }

    TTreeListItem* item = TopItem();
    if (item) {
        TreeColumnIndentation = kTreeColumnIndentation;
        F_DrawingYPos = TopPos() + F_VScroll->Position() * F_RowHeight;
        TItemHierarchyStack stack;
        item->GetParentHierarchyStack(stack);
        const bool stripInvisible = F_Options.Contains(tlvoStripInvisibleItems);
        // Rows are walked past the undrawn ones too, so that the stripe parity and y stay right
        // for each row that is due.
        while (item && F_DrawingYPos <= Height()) {
            if (f_invalidateAll || f_invalidatedItems->IndexOf(item) >= 0)
                item->Paint(stack);
            F_DrawingEvenItem = !F_DrawingEvenItem;
            // A collapsed item with 2 hidden rows flips the parity a second time, so the next row
            // keeps this row's parity. One with 3 hidden rows flips it only once, as a plain row
            // does.
            if (stripInvisible && !item->Expanded() && item->HasSubItems()
                && item->SubItems()->GetRealItemCount(TRealItemCounting{ricCountCollapsedsubItems}) % 2 == 0)
                F_DrawingEvenItem = !F_DrawingEvenItem;
            item = item->GetNextFromHierarchyStack(stack, true);
            F_DrawingYPos += F_RowHeight;
        }
    }

    // A divider line at the right edge of each header section, drawn only with the default
    // background.
    if (background && F_VerticalLines != lmNone) {
        int32_t x = -hpos;
        const int32_t bottom = doubleBuffer->Height();
        for (int32_t i = 0; i < sections->Count(); ++i) {
            x += sections->Items(i)->Width();
            if (F_VerticalLines == lmSolid) {
                canvas->Pen()->SetStyle(psSolid);
                canvas->Pen()->SetColor(F_VerticalLineColor);
                canvas->MoveTo(x, areaTop);
                canvas->LineTo(x, bottom);
            } else {
                DrawDottedLine(x, areaTop, x, bottom, F_VerticalLineColor);
            }
        }
    }
    doCustomBgDraw(cdetPostPaint);
}

void TTreeListView::DrawDottedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor color)
{
    const int32_t top = F_VScroll->Top();
    if (y2 < top)
        return;
    // The line is clipped to the item area; a line ending above it draws nothing.
    if (y1 < top)
        y1 = top;
    // Resolved once: a system colour costs a palette lookup.
    const TColor rgb = ColorToRGB(color);
    TCanvas* canvas = Canvas();
    // Every second pixel is set. A line that is not vertical is drawn horizontally along y1.
    if (x1 == x2) {
        for (int32_t y = y1; y <= y2; y += 2)
            SetPixel(canvas, x1, y, rgb);
    } else {
        for (int32_t x = x1; x <= x2; x += 2)
            SetPixel(canvas, x, y1, rgb);
    }
}

void TTreeListView::DrawCellText(const QString& text, int32_t xOffset, TAlignment alignment, const TRect& cellRect,
                                 bool isMarkCell)
{
    // Search marks only while the view has a find bar: its text is marked.
    const bool highlight = (isMarkCell || F_HighlightAll) && F_SearchBar;
    // With no find bar, an empty search text makes the other overload draw plain text.
    DrawCellText(text, xOffset, alignment, cellRect, isMarkCell, highlight ? F_SearchBar->SearchText() : QString());
}

void TTreeListView::DrawCellText(const QString& text, int32_t xOffset, TAlignment alignment, const TRect& cellRect,
                                 bool isMarkCell, const QString& searchText)
{
    TCanvas* canvas = Canvas();
    TRect r = cellRect;
    r.Left += xOffset;

    // Matching ignores case for ASCII letters only.
    const QString search = lowerAscii(searchText);
    QString lowerText;
    qsizetype p = -1;
    if (!search.isEmpty()) {
        lowerText = lowerAscii(text);
        p = lowerText.indexOf(search);
    }
    const bool highlight = p >= 0;

    // Text that does not fit is left-aligned. A left-aligned text without
    // marks needs no measuring for that.
    const bool measure = highlight || alignment != taLeftJustify;
    const int32_t textWidth = measure ? canvas->TextWidth(text) : 0;
    // For example, a cell 100 wide with a text 98 wide gives 98 + 3 >= 100, so the text is
    // left-aligned and its end is cut off instead of its start.
    if (measure && textWidth + kTextInset >= cellRect.Width())
        alignment = taLeftJustify;
    uint32_t flags = kCellTextFlags;
    if (alignment == taLeftJustify)
        r.Left += kTextInset;
    else if (alignment == taRightJustify)
        r.Right -= kTextInset;
    // Nothing is drawn when the inset leaves no room or the cell lies wholly left of the view.
    if (r.Left >= r.Right || r.Right <= 0)
        return;

    if (!highlight) {
        if (alignment == taRightJustify)
            flags |= DT_RIGHT;
        else if (alignment == taCenter)
            flags |= DT_CENTER;
        SetBkMode(canvas, TRANSPARENT);
        DrawText(canvas, text, r, flags);
        return;
    }

    // Matched text is drawn piece by piece, so the left edge of the aligned whole is worked out
    // here.
    int32_t start = r.Left;
    if (alignment == taRightJustify)
        start = r.Right - textWidth;
    else if (alignment == taCenter)
        start = (r.Left + r.Right - textWidth) / 2;

    // Plain pieces at even indexes, matches at odd ones.
    QStringList pieces;
    QString rest = text;
    QString lowerRest = lowerText;
    // For example, "abcab" searched for "ab" gives "", "ab", "c", "ab", "". In the mark cell only
    // the first match is split off: "", "ab", "cab".
    while (p >= 0) {
        pieces.append(rest.left(p));
        pieces.append(rest.mid(p, search.size()));
        rest = rest.mid(p + search.size());
        lowerRest = lowerRest.mid(p + search.size());
        if (isMarkCell)
            break;
        p = lowerRest.indexOf(search);
    }
    pieces.append(rest);

    // First pass, backgrounds: matches in the search-mark colour and, in the mark cell, the rest
    // in the field colour. Each piece is cut at the cell's right edge.
    canvas->Brush()->SetStyle(bsSolid);
    int32_t x = start;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const int32_t end = std::min(x + canvas->TextWidth(pieces[i]), cellRect.Right);
        if (i % 2 == 1) {
            canvas->Brush()->SetColor(f_colorSearchMark);
            canvas->FillRect(TRect(x, cellRect.Top, end, cellRect.Bottom));
        } else if (isMarkCell) {
            canvas->Brush()->SetColor(f_colorSearchMarkField);
            canvas->FillRect(TRect(x, cellRect.Top, end, cellRect.Bottom));
        }
        x = end;
    }
    canvas->Brush()->SetStyle(bsClear);
    x = start;
    // Second pass: the text goes over the backgrounds with no fill of its own, and stops once a
    // piece starts past the cell's right edge.
    for (qsizetype i = 0; i < pieces.size() && x < cellRect.Right; ++i) {
        TRect pieceRect(x, cellRect.Top, cellRect.Right, cellRect.Bottom);
        SetBkMode(canvas, TRANSPARENT);
        DrawText(canvas, pieces[i], pieceRect, kCellTextFlags);
        x += canvas->TextWidth(pieces[i]);
    }
}

// ---------------------------------------------------------------- one row

void TTreeListItem::Paint(const TItemHierarchyStack& hierarchyStack)
{
    TTreeListView* view = F_TreeListView;
    TCanvas* canvas = view->Canvas();
    const int32_t y = view->F_DrawingYPos;
    const int32_t yb = y + view->F_RowHeight;
    const int32_t areaTop = view->F_VScroll->Top();
    const int32_t bufferWidth = view->doubleBuffer->Width();

    // The row's background brush: selection colour, else a stripe colour, else none.
    if (SeemsSelected()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(view->F_SelectBackColor);
    } else if (view->F_Options.Contains(tlvoStriped)) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(view->F_DrawingEvenItem ? view->F_StripedEvenColor : view->F_StripedOddColor);
    } else {
        canvas->Brush()->SetStyle(bsClear);
    }

    // The row is drawn only if the custom item handler allows it and its bottom lies below the top
    // of the item area.
    if (view->doCustomItemDraw(cdetPrePaint, this) && yb > areaTop) {
        canvas->FillRect(TRect(0, y, bufferWidth, yb));
        TRect cellRect(0, y, 0, yb);
        THeaderSections* sections = view->F_Header->Sections();
        const int32_t hpos = view->F_HScroll->Position();
        const bool positioning = bool(view->OnCustomRecordItemPositioning);
        const int32_t cells = F_RecordItems->Count();
        // Cells follow the header sections, moved by the horizontal scroll; a section without a
        // cell, or a cell without a section, is not drawn.
        for (int32_t i = 0; i < sections->Count() && i < cells; ++i) {
            THeaderSection* section = sections->Items(i);
            TTreeListRecordItem* cell = F_RecordItems->Items(i);
            cellRect.Left = section->Left() - hpos;
            cellRect.Right = cellRect.Left + section->Width();
            if (positioning) {
                // Top and bottom are set again for each cell, because the positioning handler may
                // change the whole rectangle.
                cellRect.Top = y;
                cellRect.Bottom = yb;
                view->OnCustomRecordItemPositioning(view, i, cell, cellRect);
            }
            cell->selectFont(canvas);
            // A declined pre-paint skips this cell only; a declined post-paint skips all the cells
            // after it.
            if (!view->doCustomRecordItemDraw(cdetPrePaint, cell, cellRect))
                continue;
            const bool isMarkCell = view->f_searchMarkVisible && view->f_searchMarkItem == this
                && view->f_searchMarkCol == i;
            if (i == 0) {
                paintFirstColumn(hierarchyStack, cellRect, isMarkCell);
            } else {
                view->DrawCellText(cell->Text(), 0, section->Alignment(), cellRect, isMarkCell);
            }
            if (!view->doCustomRecordItemDraw(cdetPostPaint, cell, cellRect))
                break;
        }
        if (view->F_Focused == this)
            canvas->DrawFocusRect(TRect(0, y, view->F_VScroll->Left(), yb));
        if (view->F_HorizontalLines == lmSolid) {
            canvas->Pen()->SetStyle(psSolid);
            canvas->Pen()->SetColor(view->F_HorizontalLineColor);
            // The line lies on the row's last pixel line, inside the row.
            canvas->MoveTo(0, yb - 1);
            canvas->LineTo(bufferWidth, yb - 1);
        } else if (view->F_HorizontalLines == lmDot) {
            view->DrawDottedLine(0, yb - 1, bufferWidth, yb - 1, view->F_HorizontalLineColor);
        }
    }
    // Runs even when the pre-paint stage declined the row.
    view->doCustomItemDraw(cdetPostPaint, this);
}

// The first cell: bitmap or image, the text after it, then the tree lines
// and the expand button.
void TTreeListItem::paintFirstColumn(const TItemHierarchyStack& hierarchyStack, const TRect& cellRect,
                                     bool isMarkCell)
{
    TTreeListView* view = F_TreeListView;
    TCanvas* canvas = view->Canvas();
    // For example, F_Indent 2 gives 30 + 13 = 43, and the picture starts at cellRect.Left + 46.
    const int32_t indent = kLevelIndent * F_Indent + view->TreeColumnIndentation;
    const int32_t x = cellRect.Left + indent + kTextInset;
    if (F_ImageBitmap) {
        const int32_t w = F_ImageBitmap->Width();
        // A picture wider than the room left is cut at the cell's right edge; one starting past
        // the edge is not drawn. The text is offset by the picture's width either way.
        if (x + w <= cellRect.Right)
            canvas->Draw(x, cellRect.Top, F_ImageBitmap);
        else if (x < cellRect.Right)
            canvas->CopyRect(TRect(x, cellRect.Top, cellRect.Right, cellRect.Top + F_ImageBitmap->Height()),
                             F_ImageBitmap->Canvas(),
                             TRect(0, 0, cellRect.Right - x, F_ImageBitmap->Height()));
        view->DrawCellText(Text(), indent + w + kTextInset, taLeftJustify, cellRect, isMarkCell);
    } else if (view->F_ImageList && F_ImageIndex >= 0) {
        TImageList* images = view->F_ImageList;
        if (x + images->Width() <= cellRect.Right) {
            images->Draw(canvas, x, cellRect.Top, F_ImageIndex, true);
        } else if (x < cellRect.Right) {
            // A cut image from the list is copied from its bitmap, left part only.
            TBitmap bitmap;
            images->GetBitmap(F_ImageIndex, &bitmap);
            canvas->CopyRect(TRect(x, cellRect.Top, cellRect.Right, cellRect.Top + bitmap.Height()),
                             bitmap.Canvas(), TRect(0, 0, cellRect.Right - x, bitmap.Height()));
        }
        view->DrawCellText(Text(), indent + images->Width() + kTextInset, taLeftJustify, cellRect, isMarkCell);
    } else {
        view->DrawCellText(Text(), indent, taLeftJustify, cellRect, isMarkCell);
    }
    // The tree lines are drawn after the text, over it.
    paintTreeLines(hierarchyStack, cellRect);
}

void TTreeListItem::paintTreeLines(const TItemHierarchyStack& hierarchyStack, const TRect& cellRect)
{
    TTreeListView* view = F_TreeListView;
    TCanvas* canvas = view->Canvas();
    const int32_t y = view->F_DrawingYPos;
    const int32_t yb = y + view->F_RowHeight;
    const int32_t mid = y + view->F_RowHeight / 2;
    const TLineMode mode = view->F_RootLines;
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        if (mode == lmDot) {
            view->DrawDottedLine(x1, y1, x2, y2, view->F_RootLineColor);
        } else {
            canvas->Pen()->SetStyle(psSolid);
            canvas->Pen()->SetColor(view->F_RootLineColor);
            canvas->MoveTo(x1, y1);
            canvas->LineTo(x2, y2);
        }
    };
    if (mode != lmNone) {
        // Each ancestor level, starting 8 pixels into the cell, draws a vertical line when its
        // item is not the last of its list, so the line continues to later siblings.
        int32_t x = cellRect.Left + 8;
        for (int32_t i = 0; i < hierarchyStack.size && x <= cellRect.Right; ++i) {
            const auto& level = hierarchyStack.stack[size_t(i)];
            if (level.index != level.list->Count() - 1) {
                if (mode == lmDot)
                    line(x, y, x, yb - 1);
                else
                    line(x, y, x, yb);
            }
            x += kLevelIndent;
        }
        // The elbow: from the top of the row down to its middle at the last level's x, then across
        // to 10 pixels before the next level's x, cut at the cell's edge.
        const int32_t lx = x - kLevelIndent;
        const int32_t xr = std::min(x - 10, cellRect.Right);
        line(lx, mid, xr, mid);
        line(lx, y, lx, mid);
    }
    // A button only for items with children, in rows below the top of the item area, and only if
    // it fits wholly within the cell.
    if (HasSubItems() && y > view->F_VScroll->Top()) {
        const int32_t bx = getButtonLeft();
        if (bx + kButtonSize <= cellRect.Right) {
            const TColor brushColor = canvas->Brush()->Color();
            canvas->Pen()->SetStyle(psSolid);
            canvas->Pen()->SetColor(clBlack);
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(view->F_ButtonColor);
            // A 9 by 9 box with a minus sign; the vertical bar that turns it into a plus is drawn
            // only while the item is collapsed.
            canvas->Rectangle(bx, mid - 5, bx + kButtonSize, mid + 4);
            canvas->MoveTo(bx + 2, mid - 1);
            canvas->LineTo(bx + 7, mid - 1);
            if (!F_Expanded) {
                canvas->MoveTo(bx + 4, mid - 3);
                canvas->LineTo(bx + 4, mid + 2);
            }
            // Only the brush colour is put back; its style stays solid.
            canvas->Brush()->SetColor(brushColor);
        }
    }
}
