#pragma once
// Draws Width one-pixel rings just inside Rect: the top and left sides in
// TopColor, the bottom and right sides in BottomColor (which also takes
// the top-right and bottom-left corners). Rect shrinks by Width on every
// side, to the area inside the frame.

#include "platform/rtl/Types.h"
#include "platform/wcl/TColor.h"

#include <cstdint>

class TCanvas;

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int32_t Width);
