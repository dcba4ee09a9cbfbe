#pragma once
// The base of pictures a canvas can draw: bitmaps and icons.

#include "platform/rtl/Exception.h"
#include "platform/rtl/Types.h"
#include "platform/wcl/TGraphicsObject.h"

#include <cstdint>

class TCanvas;

TESSARAL_EXCEPTION(EInvalidGraphic, Exception)
TESSARAL_EXCEPTION(EInvalidGraphicOperation, Exception)

class TGraphic : public TGraphicsObject {
public:
    QString ClassName() const override { return QStringLiteral("TGraphic"); }

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual void SetWidth(int32_t value) = 0;
    virtual void SetHeight(int32_t value) = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    // Raises EFOpenError for a file that cannot be read and EInvalidGraphic
    // for one that holds no image.
    virtual void LoadFromFile(const QString& fileName) = 0;

protected:
    friend class TCanvas;
    // Draws the picture into rect of the canvas, stretched to fill it.
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
};
