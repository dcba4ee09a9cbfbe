/*
 * Keeps the picture in one QImage converted to a single premultiplied 32-bit format, and points
 * the bitmap's own canvas at that image, so drawing through Canvas() changes the picture directly.
 * SetImage, SetSize and Assign replace the pixels and then call Changed(). Draw passes the whole
 * picture to another canvas's DrawImage with blending on.
 */
#include "platform/wcl/TBitmap.h"

#include "platform/wcl/QtColor.h"
#include "platform/wcl/QtImage.h"

#include <QImage>
#include <QPainter>

namespace {
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
}

TBitmap::TBitmap()
    : FImage(std::make_unique<QImage>())
    , FCanvas(std::make_unique<TCanvas>())
{
    // The canvas keeps this raw pointer; FImage is only ever assigned into and never reset, so the
    // pointer stays valid for the bitmap's whole life.
    FCanvas->SetTarget(FImage.get());
}

TBitmap::~TBitmap() = default;

void TBitmap::Assign(TPersistent* Source)
{
    if (!Source) {
        SetImage(QImage());
        return;
    }
    auto* bitmap = dynamic_cast<TBitmap*>(Source);
    if (!bitmap) {
        TGraphic::Assign(Source);
        return;
    }
    // Assigning a bitmap to itself does nothing, not even Changed().
    if (bitmap != this)
        SetImage(*bitmap->FImage);
}

int32_t TBitmap::Width() const
{
    return FWidth;
}

int32_t TBitmap::Height() const
{
    return FHeight;
}

void TBitmap::SetWidth(int32_t value)
{
    SetSize(value, Height());
}

void TBitmap::SetHeight(int32_t value)
{
    SetSize(Width(), value);
}

void TBitmap::SetSize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size returns before Changed(), so no change is reported.
    if (width == Width() && height == Height())
        return;
    FWidth = width;
    FHeight = height;
    QImage resized;
    // Pixels exist only when both sides are positive. Example: SetWidth(10) on a 0 x 0 bitmap
    // stores 10 x 0 with a null image; a later SetHeight(5) creates the 10 x 5 pixels.
    if (width > 0 && height > 0) {
        resized = QImage(width, height, kFormat);
        resized.fill(ToQColor(FCanvas->Brush()->Color()));
        if (!FImage->isNull()) {
            QPainter painter(&resized);
            // Source mode copies the old pixels with their alpha instead of blending them over the
            // brush fill.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, *FImage);
        }
    }
    *FImage = resized;
    Changed();
}

void TBitmap::LoadFromFile(const QString& fileName)
{
    SetImage(LoadImageFile(fileName));
}

void TBitmap::SetImage(const QImage& image)
{
    *FImage = image.isNull() ? QImage() : image.convertToFormat(kFormat);
    FWidth = FImage->width();
    FHeight = FImage->height();
    Changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    canvas->DrawImage(rect, *FImage, TRect(0, 0, Width(), Height()), true);
}
