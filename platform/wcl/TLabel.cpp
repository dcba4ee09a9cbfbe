/*
 * Draws a caption on a filled background and, with AutoSize, resizes itself to the text. Dispatch
 * reacts to caption and font messages by calling AdjustBounds. AdjustBounds measures the text with
 * DT_CALCRECT on a scratch canvas. FMeasuredFont keeps the font last measured with, so a font that
 * SameFace reports as unchanged only repaints.
 */
#include "platform/wcl/TLabel.h"

#include "platform/wcl/TFont.h"

TLabel::TLabel(TComponent* AOwner) : TCustomControl(AOwner), FMeasuredFont(std::make_unique<TFont>())
{
    // Starts from the initial font, so the first font message is compared with it.
    FMeasuredFont->Assign(Font());
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque, csReplicatable});
    SetBounds(0, 0, 65, 17);
}

TLabel::~TLabel() = default;

void TLabel::SetAutoSize(bool Value)
{
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Invalidate();
}

void TLabel::SetTransparent(bool Value)
{
    if (FTransparent == Value)
        return;
    FTransparent = Value;
    Invalidate();
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    TCanvas canvas;
    canvas.Font()->Assign(Font());
    QString text = Caption();
    // A blank is measured so an empty caption, or a lone "&" that marks rather than shows a
    // character, still gets a line's height.
    if (text.isEmpty() || text == QStringLiteral("&"))
        text += QLatin1Char(' ');
    TRect r(0, 0, Width(), 0);
    DrawText(&canvas, text, r, DT_CALCRECT);
    int32_t left = Left();
    // With Left 10, Width 65 and text 40 wide, left becomes 35 and the right edge stays at 75.
    if (FAlignment == taRightJustify)
        left += Width() - r.Right;
    SetBounds(left, Top(), r.Right, r.Bottom);
}

void TLabel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // The surface has no see-through pixels: what lies behind a transparent
    // label is its parent's colour.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FTransparent && Parent() ? Parent()->Color() : Color());
    canvas->FillRect(r);
    canvas->Font()->Assign(Font());
    SetBkMode(canvas, TRANSPARENT);
    const uint32_t flags = AlignmentFlags(FAlignment);
    if (!Enabled()) {
        // When disabled, a highlight copy is drawn one pixel down and to the right, then the
        // shadow-coloured text on top of it.
        TRect lit(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
        canvas->Font()->SetColor(clBtnHighlight);
        DrawText(canvas, Caption(), lit, flags);
        canvas->Font()->SetColor(clBtnShadow);
    }
    DrawText(canvas, Caption(), r, flags);
}

void TLabel::Dispatch(TMessage& Message)
{
    // The base runs first so that Caption and Font already hold the new values when the label
    // measures.
    TCustomControl::Dispatch(Message);
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        AdjustBounds();
        Invalidate();
        break;
    case CM_FONTCHANGED:
        if (!FMeasuredFont->SameFace(*Font())) {
            FMeasuredFont->Assign(Font());
            AdjustBounds();
        }
        Invalidate();
        break;
    default:
        break;
    }
}
