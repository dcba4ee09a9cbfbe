/*
 * Draws each ring as one pen path from bottom-left up, across the top, down the right and back
 * along the bottom. It then shrinks Rect by a pixel on each side for the next ring: Rect 0,0,10,10
 * with Width 2 ends as 2,2,8,8.
 */
#include "platform/wcl/Frame3D.h"

#include "platform/wcl/TCanvas.h"

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int32_t Width)
{
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    for (int32_t i = 0; i < Width; ++i) {
        const int32_t l = Rect.Left, t = Rect.Top, r = Rect.Right - 1, b = Rect.Bottom - 1;
        Canvas->Pen()->SetColor(TopColor);
        Canvas->MoveTo(l, b);
        Canvas->LineTo(l, t);
        Canvas->LineTo(r, t);
        Canvas->Pen()->SetColor(BottomColor);
        Canvas->LineTo(r, b);
        Canvas->LineTo(l - 1, b);
        Rect = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
    }
}
