/*
 * Holds a pen's colour, width and style. Every setter and Assign end in Changed, so listeners hear
 * of each change, even one that sets the same value again.
 */
#pragma once
// The line of a canvas: colour, width and style.

#include "platform/wcl/TGraphicsObject.h"
#include "platform/wcl/TColor.h"

#include <cstdint>

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

class TPen : public TGraphicsObject {
public:
    QString ClassName() const override { return QStringLiteral("TPen"); }
    void Assign(TPersistent* Source) override
    {
        auto* pen = dynamic_cast<TPen*>(Source);
        if (!pen) {
            // Any source other than a pen goes to the base class.
            TPersistent::Assign(Source);
            return;
        }
        FColor = pen->FColor;
        FWidth = pen->FWidth;
        FStyle = pen->FStyle;
        // One notification follows, after all three fields are copied.
        Changed();
    }

    TColor Color() const { return FColor; }
    void SetColor(TColor value)
    {
        FColor = value;
        Changed();
    }
    int32_t Width() const { return FWidth; }
    // Widths below 1 draw as 1.
    void SetWidth(int32_t value)
    {
        // Example: 0 or -3 become 1; 4 stays 4.
        FWidth = value < 1 ? 1 : value;
        Changed();
    }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value)
    {
        FStyle = value;
        Changed();
    }

private:
    TColor FColor = clBlack;
    int32_t FWidth = 1;
    TPenStyle FStyle = psSolid;
};
