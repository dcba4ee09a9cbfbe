#pragma once
// Horizontal alignment of a control's or a header section's text.

#include "platform/wcl/TCanvas.h"

#include <cstdint>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The DrawText flag that aligns text so.
constexpr uint32_t AlignmentFlags(TAlignment Alignment)
{
    return Alignment == taRightJustify ? DT_RIGHT : Alignment == taCenter ? DT_CENTER : DT_LEFT;
}
