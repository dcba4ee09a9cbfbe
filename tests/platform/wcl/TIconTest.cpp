/*
 * Tests the icon graphic: holding a picture, drawing blended by alpha onto a canvas, scaling with
 * ToImage, a size that is fixed once it holds a picture, Assign, and loading from a file.
 * HalfRed's opaque and fully transparent halves make blending and scaling visible pixel by pixel.
 */
#include "platform/rtl/Exception.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TIcon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include "support/TemporaryFolder.h"
#include <gtest/gtest.h>

namespace {

// A 16 x 16 picture: red left half, transparent right half.
QImage HalfRed()
{
    // ARGB32 keeps the alpha channel, so the right half stays fully transparent.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgba(255, 0, 0, 255));
    return image;
}

} // namespace

TEST(TIcon, DrawsItsPictureBlendedByTransparency)
{
    TIcon icon;
    EXPECT_FALSE(icon.HasPicture());
    int changes = 0;
    icon.OnChange = [&](TObject*) { ++changes; };
    // Giving the icon a 16 × 16 picture fires one change and sets its width to 16.
    icon.SetIcon(QIcon(QPixmap::fromImage(HalfRed())), 16, 16);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(icon.HasPicture());
    EXPECT_EQ(icon.Width(), 16);

    QImage surface(40, 30, QImage::Format_RGB32);
    surface.fill(Qt::white);
    TCanvas canvas;
    canvas.SetTarget(&surface);
    // Drawn at (10, 5), red covers x 10–17 and y 5–20. At x 18 the transparent half shows the
    // white surface, and x 9 and y 21 lie outside the icon.
    canvas.Draw(10, 5, &icon);
    EXPECT_EQ(canvas.Pixels(10, 5), clRed);
    EXPECT_EQ(canvas.Pixels(17, 20), clRed);
    EXPECT_EQ(canvas.Pixels(18, 5), clWhite);
    EXPECT_EQ(canvas.Pixels(9, 5), clWhite);
    EXPECT_EQ(canvas.Pixels(10, 21), clWhite);

    // ToImage scales the picture. At 32 × 32 the left half (2, 2) is opaque, and (29, 29) in the
    // right half is transparent.
    const QImage doubled = icon.ToImage(32, 32);
    EXPECT_EQ(doubled.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(doubled.pixel(2, 2)), 255);
    EXPECT_EQ(qAlpha(doubled.pixel(29, 29)), 0);
}

TEST(TIcon, SizeIsFixedOnceItHoldsAPicture)
{
    TIcon icon;
    // Without a picture, width and height can be set freely. Once a picture is held, both setters
    // throw.
    icon.SetWidth(16);
    icon.SetHeight(20);
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_EQ(icon.Height(), 20);
    icon.SetIcon(QIcon(QPixmap::fromImage(HalfRed())), 16, 16);
    EXPECT_THROW(icon.SetWidth(32), EInvalidGraphicOperation);
    EXPECT_THROW(icon.SetHeight(32), EInvalidGraphicOperation);
}

TEST(TIcon, AssignAndLoad)
{
    TIcon source;
    source.SetIcon(QIcon(QPixmap::fromImage(HalfRed())), 16, 16);
    TIcon copy;
    copy.Assign(&source);
    EXPECT_TRUE(copy.HasPicture());
    EXPECT_EQ(copy.ToImage(16, 16).pixel(0, 0), qRgb(255, 0, 0));
    // Assigning null clears the picture.
    copy.Assign(nullptr);
    EXPECT_FALSE(copy.HasPicture());

    TTemporaryFolder dir;
    const QString png = dir.filePath(QStringLiteral("i.png"));
    // PNG keeps the alpha channel, so (12, 3) in the transparent half is still transparent after
    // loading.
    ASSERT_TRUE(HalfRed().save(png));
    TIcon loaded;
    loaded.LoadFromFile(png);
    EXPECT_EQ(loaded.Width(), 16);
    EXPECT_EQ(qAlpha(loaded.ToImage(16, 16).pixel(12, 3)), 0);
    // A file that does not exist throws EFOpenError.
    EXPECT_THROW(loaded.LoadFromFile(dir.filePath(QStringLiteral("none.png"))), EFOpenError);
}
