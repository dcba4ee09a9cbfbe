/*
 * Holds a font's name, height, colour and style, converting between a height in pixels and a size
 * in points through its PixelsPerInch. Each setter except SetPixelsPerInch calls Changed.
 */
#include "platform/wcl/TFont.h"

#include "platform/rtl/Exception.h"

#include <cstdlib>

namespace {

constexpr int32_t kDefaultPixelsPerInch = 96;

// a * b / c rounded to the nearest integer, halves away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    // A zero divisor gives -1 instead of dividing.
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * b;
    const int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    // For example MulDiv(-11, 72, 96): product -792, half 48, (792+48)/96 = 8, made negative to
    // -8, so the default Height -11 gives Size 8.
    const int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return int32_t(negative ? -magnitude : magnitude);
}

} // namespace

TFont::TFont()
    : FName(QStringLiteral("Tahoma"))
    , FHeight(-11)
    , FColor(clWindowText)
    , FPixelsPerInch(kDefaultPixelsPerInch)
{
}

void TFont::Assign(TPersistent* Source)
{
    auto* font = dynamic_cast<TFont*>(Source);
    if (!font) {
        TPersistent::Assign(Source);
        return;
    }
    FName = font->FName;
    FStyle = font->FStyle;
    FColor = font->FColor;
    // At the same resolution the height is copied as is, a positive cell height included.
    // Otherwise, for a source of Size 8 and a target at 120, -MulDiv(8, 120, 72) = -(996/72) =
    // -13.
    if (font->FPixelsPerInch == FPixelsPerInch)
        FHeight = font->FHeight;
    else
        FHeight = -MulDiv(font->Size(), FPixelsPerInch, 72);
    Changed();
}

void TFont::SetName(const QString& value)
{
    FName = value;
    Changed();
}

void TFont::SetHeight(int32_t value)
{
    FHeight = value;
    Changed();
}

int32_t TFont::Size() const
{
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int32_t value)
{
    SetHeight(-MulDiv(value, FPixelsPerInch, 72));
}

void TFont::SetColor(TColor value)
{
    FColor = value;
    Changed();
}

void TFont::SetStyle(TFontStyles value)
{
    FStyle = value;
    Changed();
}

void TFont::SetPixelsPerInch(int32_t value)
{
    if (value < 1)
        throw EArgumentOutOfRangeException(QStringLiteral("PixelsPerInch must be positive"));
    // Height is kept and Changed is not called, so only Size follows the new resolution.
    FPixelsPerInch = value;
}

bool TFont::SameFace(const TFont& other) const
{
    // Colour and resolution are not compared.
    return FName == other.FName && FHeight == other.FHeight && FStyle == other.FStyle;
}
