/*
 * Draws the sections side by side from x 0 and turns left-button input into edge drags and section
 * clicks. A press sets FDrag to Track or Press and stores the section; moves resize it or update
 * its pressed look; the release clears that state, then reports. Positions are never stored: hit
 * tests and painting add up the widths from the left each time.
 */
#include "platform/wcl/THeaderControl.h"

#include "platform/wcl/CursorShape.h"
#include "platform/wcl/Frame3D.h"
#include "platform/wcl/TCanvas.h"

#include <QCursor>
#include <QWidget>

namespace {

// How far from a section's right edge a press still grabs the edge.
constexpr int32_t EdgeReach = 4;

} // namespace

THeaderControl::THeaderControl(TComponent* AOwner)
    : TCustomControl(AOwner), FSections(std::make_unique<THeaderSections>(this))
{
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque});
    SetBounds(0, 0, 185, 17);
    SetAlign(alTop);
    // Mouse tracking delivers move events with no button held, so MouseMove can show the resize
    // cursor while the mouse only hovers over an edge.
    Widget()->setMouseTracking(true);
}

THeaderControl::~THeaderControl() = default;

void THeaderControl::SectionsChanged()
{
    Invalidate();
}

// Every section is checked and a later match replaces an earlier one, so after a zero-width
// section its edge wins and it can be dragged open again. With widths 50 and 60 the rights are 50
// and 110, and X from 46 to 53 grabs the first edge.
THeaderSection* THeaderControl::EdgeAt(int32_t X) const
{
    int32_t right = 0;
    THeaderSection* found = nullptr;
    for (int32_t i = 0; i < FSections->Count(); ++i) {
        THeaderSection* s = FSections->Items(i);
        right += s->Width();
        if (X >= right - EdgeReach && X < right + EdgeReach)
            found = s;
    }
    return found;
}

THeaderSection* THeaderControl::SectionAt(int32_t X) const
{
    int32_t left = 0;
    for (int32_t i = 0; i < FSections->Count(); ++i) {
        THeaderSection* s = FSections->Items(i);
        if (X >= left && X < left + s->Width())
            return s;
        left += s->Width();
    }
    return nullptr;
}

THeaderSection* THeaderControl::DragSection() const
{
    // The stored pointer is used only when it is still in the collection, since handlers may free
    // sections during a drag.
    return FSections->IndexOf(FDragSection) >= 0 ? FDragSection : nullptr;
}

void THeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The edge is tested before the section body, so a press within EdgeReach of a right edge
    // resizes rather than clicks.
    if (Button != mbLeft || FDrag != TDrag::None)
        return;
    if (THeaderSection* edge = EdgeAt(X)) {
        FDrag = TDrag::Track;
        FDragSection = edge;
        FDragStartX = X;
        FDragStartWidth = edge->Width();
        SectionTrack(edge, FDragStartWidth, tsTrackBegin);
        return;
    }
    THeaderSection* section = SectionAt(X);
    if (section && section->AllowClick()) {
        FDrag = TDrag::Press;
        FDragSection = section;
        FPressedDown = true;
        Invalidate();
    }
}

void THeaderControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    THeaderSection* section = DragSection();
    switch (FDrag) {
    case TDrag::None:
        ShowEdgeCursor(EdgeAt(X) != nullptr);
        break;
    case TDrag::Track:
        if (section) {
            // SetWidth clamps, so the width reported is read back: starting at width 50 at X 50,
            // moving to X 30 asks for 30, which becomes 40 under a MinWidth of 40.
            section->SetWidth(FDragStartWidth + X - FDragStartX);
            SectionTrack(section, section->Width(), tsTrackMove);
        }
        break;
    case TDrag::Press: {
        bool inside = section && X >= section->Left() && X < section->Right() && Y >= 0 && Y < ClientHeight();
        // Repaints only when the pointer crosses the section's bounds.
        if (inside != FPressedDown) {
            FPressedDown = inside;
            Invalidate();
        }
        break;
    }
    }
}

void THeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || FDrag == TDrag::None)
        return;
    THeaderSection* section = DragSection();
    // The state is copied and cleared before any handler runs, so a handler sees no drag in
    // progress.
    TDrag drag = FDrag;
    bool clicked = FPressedDown;
    FDrag = TDrag::None;
    FDragSection = nullptr;
    FPressedDown = false;
    if (!section)
        return;
    if (drag == TDrag::Track) {
        SectionTrack(section, section->Width(), tsTrackEnd);
        // The track handler may have freed the section.
        if (FSections->IndexOf(section) >= 0 && section->Width() != FDragStartWidth)
            SectionResize(section);
    } else {
        Invalidate();
        // A click counts only if the pointer was still over the pressed section at release.
        if (clicked)
            SectionClick(section);
    }
}

void THeaderControl::SectionClick(THeaderSection* Section)
{
    if (OnSectionClick)
        OnSectionClick(this, Section);
}

void THeaderControl::SectionResize(THeaderSection* Section)
{
    if (OnSectionResize)
        OnSectionResize(this, Section);
}

void THeaderControl::SectionTrack(THeaderSection* Section, int32_t Width, TSectionTrackState State)
{
    if (OnSectionTrack)
        OnSectionTrack(this, Section, Width, State);
}

void THeaderControl::ShowEdgeCursor(bool OnEdge)
{
    // Off an edge the control's own Cursor returns; the default one by unsetting the widget
    // cursor.
    if (OnEdge)
        Widget()->setCursor(Qt::SplitHCursor);
    else if (Cursor() == crDefault)
        Widget()->unsetCursor();
    else
        Widget()->setCursor(CursorShapeOf(Cursor()));
}

void THeaderControl::DrawSection(const TRect& Rect, THeaderSection* Section, bool Pressed)
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(Rect);
    TRect inner = Rect;
    if (Pressed) {
        Frame3D(canvas, inner, clBtnShadow, clBtnShadow, 1);
    } else {
        Frame3D(canvas, inner, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(canvas, inner, clBtnFace, clBtnShadow, 1);
    }
    if (!Section || Section->Text().isEmpty())
        return;
    // Text is inset 6 pixels on both sides and moved one pixel down and right when pressed: a
    // 0..50 section puts text in 6..44, pressed 7..45; a section of 12 pixels or less gets none.
    const int32_t shift = Pressed ? 1 : 0;
    TRect text(Rect.Left + 6 + shift, Rect.Top + shift, Rect.Right - 6 + shift, Rect.Bottom + shift);
    if (text.Right <= text.Left)
        return;
    SetBkMode(canvas, TRANSPARENT);
    DrawText(canvas, Section->Text(), text,
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | AlignmentFlags(Section->Alignment()));
}

void THeaderControl::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const int32_t h = ClientHeight();
    int32_t left = 0;
    for (int32_t i = 0; i < FSections->Count(); ++i) {
        THeaderSection* s = FSections->Items(i);
        if (s->Width() > 0) {
            bool pressed = FDrag == TDrag::Press && FPressedDown && s == FDragSection;
            DrawSection(TRect(left, 0, left + s->Width(), h), s, pressed);
        }
        left += s->Width();
    }
    // The space right of the last section is painted as an empty, unpressed section so the whole
    // client area is covered.
    if (left < ClientWidth())
        DrawSection(TRect(left, 0, ClientWidth(), h), nullptr, false);
}
