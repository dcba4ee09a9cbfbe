/*
 * Height of "0" in Font, plus 8 pixels for the frame.
 */
#include "platform/wcl/EditHeight.h"

#include "platform/wcl/TCanvas.h"

int32_t EditHeight(TFont* Font)
{
    TCanvas canvas;
    canvas.Font()->Assign(Font);
    return canvas.TextHeight(QStringLiteral("0")) + 8;
}
