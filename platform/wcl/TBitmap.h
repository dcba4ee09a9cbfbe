#pragma once
// An off-screen picture with its own canvas. Resizing keeps the picture at
// the top left and fills new area with the canvas's brush colour; a new
// bitmap is empty (0 x 0).

#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TGraphic.h"

#include <memory>

class QImage;

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    QString ClassName() const override { return QStringLiteral("TBitmap"); }
    // Copies another bitmap's picture and size; nil empties this one.
    void Assign(TPersistent* Source) override;

    int32_t Width() const override;
    int32_t Height() const override;
    void SetWidth(int32_t value) override;
    void SetHeight(int32_t value) override;
    // Negative sizes count as 0.
    void SetSize(int32_t width, int32_t height);
    TCanvas* Canvas() const { return FCanvas.get(); }
    void LoadFromFile(const QString& fileName) override;

    // Platform-internal: the picture (what Canvas() draws on) and its
    // replacement by another image of any size.
    const QImage& Image() const { return *FImage; }
    void SetImage(const QImage& image);

protected:
    // Draws the picture blended by its alpha (opaque pixels replace).
    void Draw(TCanvas* canvas, const TRect& rect) override;

private:
    // The size as set: a bitmap keeps one side while the other is still 0,
    // though it holds no pixels until both are set.
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::unique_ptr<QImage> FImage;
    std::unique_ptr<TCanvas> FCanvas;
};
