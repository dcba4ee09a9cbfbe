#pragma once
// A bitmap of solid squares side by side, one per colour: pictures for an
// image list in tests.

#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TCanvas.h"

#include <initializer_list>
#include <memory>

inline std::unique_ptr<TBitmap> ColourStrip(std::initializer_list<TColor> Colours, int Size = 16)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Size * int(Colours.size()), Size);
    int x = 0;
    for (TColor c : Colours) {
        bitmap->Canvas()->Brush()->SetColor(c);
        bitmap->Canvas()->FillRect(Rect(x, 0, x + Size, Size));
        x += Size;
    }
    return bitmap;
}
