#pragma once
// A font description: name, height, colour and style. A negative Height is
// the character height in pixels, a positive one the cell height; Size is
// the height in points at the font's PixelsPerInch.

#include "platform/rtl/TSet.h"
#include "platform/wcl/TColor.h"
#include "platform/wcl/TGraphicsObject.h"

#include <QString>
#include <cstdint>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

class TFont : public TGraphicsObject {
public:
    TFont();

    QString ClassName() const override { return QStringLiteral("TFont"); }
    // Copies another font. A source with another PixelsPerInch passes its
    // Size, so the text keeps its size in points.
    void Assign(TPersistent* Source) override;

    const QString& Name() const { return FName; }
    void SetName(const QString& value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t value);
    int32_t Size() const;
    void SetSize(int32_t value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    // Raises EArgumentOutOfRangeException for a value below 1.
    void SetPixelsPerInch(int32_t value);

    // Whether both describe the same face: name, height and style.
    bool SameFace(const TFont& other) const;

private:
    QString FName;
    int32_t FHeight;
    TColor FColor;
    TFontStyles FStyle;
    int32_t FPixelsPerInch;
};
