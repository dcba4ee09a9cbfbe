#pragma once
// The fill of a canvas: a solid colour, or nothing (bsClear).

#include "platform/wcl/TGraphicsObject.h"
#include "platform/wcl/TColor.h"

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
public:
    QString ClassName() const override { return QStringLiteral("TBrush"); }
    void Assign(TPersistent* Source) override
    {
        auto* brush = dynamic_cast<TBrush*>(Source);
        if (!brush) {
            TPersistent::Assign(Source);
            return;
        }
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        Changed();
    }

    TColor Color() const { return FColor; }
    // A colour makes a clear brush solid again, as on the original platform.
    void SetColor(TColor value)
    {
        FColor = value;
        if (FStyle == bsClear)
            FStyle = bsSolid;
        Changed();
    }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value)
    {
        FStyle = value;
        Changed();
    }

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};
