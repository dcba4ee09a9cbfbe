/*
 * Paints a panel as bevels, a filled background and a caption. It narrows the client rectangle by
 * the bevel widths, so aligned children stay inside the frame. Changing a bevel re-lays out and
 * repaints; changing the alignment or the text only repaints.
 */
#include "platform/wcl/TPanel.h"

#include "platform/wcl/Frame3D.h"
#include "platform/wcl/TCanvas.h"

namespace {

void DrawBevel(TCanvas* Canvas, TRect& Rect, TBevelCut Bevel, int32_t Width)
{
    if (Bevel == bvNone)
        return;
    // A lowered bevel passes the shadow colour first and the highlight second; a raised one passes
    // them the other way round.
    if (Bevel == bvLowered)
        Frame3D(Canvas, Rect, clBtnShadow, clBtnHighlight, Width);
    else
        Frame3D(Canvas, Rect, clBtnHighlight, clBtnShadow, Width);
}

} // namespace

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable});
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

TPanel::~TPanel() = default;

void TPanel::SetBevelInner(TBevelCut Value)
{
    SetBevel(FBevelInner, Value);
}

void TPanel::SetBevelOuter(TBevelCut Value)
{
    SetBevel(FBevelOuter, Value);
}

void TPanel::SetBevel(TBevelCut& Bevel, TBevelCut Value)
{
    // An unchanged value skips the relayout and repaint.
    if (Bevel == Value)
        return;
    Bevel = Value;
    // The bevels take room from the children.
    Realign();
    Invalidate();
}

void TPanel::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Invalidate();
}

void TPanel::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    // Example: both bevels on with BevelWidth 2 give 4, so a client rectangle of (0,0,185,41)
    // becomes (4,4,181,37).
    int32_t bevel = (FBevelOuter != bvNone ? BevelWidth() : 0) + (FBevelInner != bvNone ? BevelWidth() : 0);
    Rect = TRect(Rect.Left + bevel, Rect.Top + bevel, Rect.Right - bevel, Rect.Bottom - bevel);
}

void TPanel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // The outer bevel is drawn before the inner, both on the same rectangle r.
    DrawBevel(canvas, r, FBevelOuter, BevelWidth());
    DrawBevel(canvas, r, FBevelInner, BevelWidth());
    // A panel on its parent's background shows the parent's colour.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(ParentBackground() && Parent() ? Parent()->Color() : Color());
    canvas->FillRect(r);
    if (Caption().isEmpty())
        return;
    canvas->Font()->Assign(Font());
    // Transparent mode lets the fill just painted show around the letters.
    SetBkMode(canvas, TRANSPARENT);
    DrawText(canvas, Caption(), r, DT_SINGLELINE | DT_VCENTER | AlignmentFlags(FAlignment));
}

void TPanel::Dispatch(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    // The base handles the message first; the repaint then draws the new caption.
    if (Message.Msg == CM_TEXTCHANGED)
        Invalidate();
}
