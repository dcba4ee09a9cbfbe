#pragma once
// A drawing surface with a pen, a brush and a font, drawing into a target
// image with the original platform's pixel rules: rectangles exclude their
// right and bottom edges, LineTo leaves its end point, DrawFocusRect is an
// exclusive-or that a second call removes.
//
// The canvas keeps its Qt painter open between operations; whoever resizes
// or frees an image a canvas draws on need not tell it, the canvas notices
// before its next operation.

#include "platform/rtl/TPersistent.h"
#include "platform/rtl/Types.h"
#include "platform/wcl/TBrush.h"
#include "platform/wcl/TColor.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TPen.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QImage;
class TGraphic;
struct TCanvasFont;
struct TCanvasPainter;

// Background modes of SetBkMode.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText formats.
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_TOP = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_CALCRECT = 0x400;
constexpr uint32_t DT_NOPREFIX = 0x800;
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    QString ClassName() const override { return QStringLiteral("TCanvas"); }

    // The image drawn on; nullptr: drawing raises EInvalidOperation
    // "Canvas does not allow drawing", measuring still works. The canvas
    // does not own it. A null image takes drawing and ignores it.
    void SetTarget(QImage* target);
    QImage* Target() const { return FTarget; }
    // Called after each drawing operation with the rectangle it touched
    // (inside the target's bounds; not called when nothing was touched).
    std::function<void(const TRect&)> OnChanged;

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* value) { FFont->Assign(value); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* value) { FBrush->Assign(value); }
    TPen* Pen() const { return FPen.get(); }
    void SetPen(TPen* value) { FPen->Assign(value); }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint value) { FPenPos = value; }
    // The target's bounds (empty without a target).
    TRect ClipRect() const;

    // Fills with the brush; a clear brush fills nothing.
    void FillRect(const TRect& rect);
    // Outline with the pen and inside with the brush. With a clear pen the
    // filled area is one pixel narrower and lower, as on the original.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void MoveTo(int32_t x, int32_t y) { FPenPos = TPoint(x, y); }
    // Draws from PenPos towards (x, y) without the end point, then moves there.
    void LineTo(int32_t x, int32_t y);
    // Inverts alternate pixels of the rectangle's one-pixel border, those
    // whose x + y is even against the brush colour and the others against
    // the font colour: black font on a white brush inverts every second
    // pixel and leaves the others. A second call restores the pixels.
    void DrawFocusRect(const TRect& rect);

    TColor Pixels(int32_t x, int32_t y) const; // -1 outside the target
    void SetPixels(int32_t x, int32_t y, TColor color);

    int32_t TextWidth(const QString& text);
    int32_t TextHeight(const QString& text);
    TSize TextExtent(const QString& text);
    // Text with its top left at (x, y); then PenPos moves to its right end.
    void TextOut(int32_t x, int32_t y, const QString& text);
    // Text at (x, y) clipped to rect; a solid brush first fills the rect.
    void TextRect(const TRect& rect, int32_t x, int32_t y, const QString& text);

    // Copies source's srcRect into destRect, stretching when their sizes
    // differ.
    void CopyRect(const TRect& destRect, TCanvas* source, const TRect& srcRect);
    void Draw(int32_t x, int32_t y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);

    // Platform-internal: draws srcRect of image into destRect, blending by
    // its alpha or replacing the pixels.
    void DrawImage(const TRect& destRect, const QImage& image, const TRect& srcRect, bool blend);

private:
    friend int SetBkMode(TCanvas* canvas, int mode);
    friend int32_t DrawText(TCanvas* canvas, const QString& text, TRect& rect, uint32_t flags);
    TCanvasPainter& BeginDraw();
    const TCanvasFont& CurrentFont();
    void Touched(const TRect& rect);
    void BrushChanged();
    // Draws one line of text with its cell's top left at (x, y); opaque
    // background mode fills the cell with the background colour.
    void PaintText(TCanvasPainter& painter, int32_t x, int32_t y, const QString& text, bool underlinePrefix,
                   int32_t prefixIndex);
    void PlotLine(TPoint from, TPoint to);

    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    TPoint FPenPos;
    QImage* FTarget = nullptr;
    int FBkMode = OPAQUE;
    TColor FBkColor = clWhite;
    std::shared_ptr<const TCanvasFont> FFontEntry;
};

// Sets the canvas's background mode for text (TRANSPARENT or OPAQUE) until
// its brush changes next; returns the previous mode, 0 for another value.
int SetBkMode(TCanvas* canvas, int mode);

// Draws text formatted in rect with the DT_ flags: one line (DT_SINGLELINE)
// or one per line break, aligned left, centred or right, top, vertically
// centred or bottom, "&" marking an underlined character unless
// DT_NOPREFIX, shortened with "..." to fit the width with DT_END_ELLIPSIS,
// clipped to rect unless DT_NOCLIP. DT_CALCRECT only measures: it sets
// rect's Right and Bottom to the text's extent. Returns the text's height.
int32_t DrawText(TCanvas* canvas, const QString& text, TRect& rect, uint32_t flags);

// Sets one pixel, as the canvas's Pixels do; returns the colour.
TColor SetPixel(TCanvas* canvas, int32_t x, int32_t y, TColor color);
