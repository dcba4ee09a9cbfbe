/*
 * Tests TBitmap: size changes and the fill of new area, lending its canvas's target to another
 * TCanvas, drawing it onto a canvas, copying with Assign, and loading picture files. Pixel counts
 * go through CountColour on the bitmap's image.
 */
#include "platform/rtl/Exception.h"
#include "platform/wcl/TBitmap.h"
#include "ImageProbe.h"

#include <QFile>
#include <QImage>
#include "support/TemporaryFolder.h"
#include <gtest/gtest.h>

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

} // namespace

TEST(TBitmap, StartsEmptyAndMeasuresTextWithItsCanvas)
{
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_TRUE(bitmap.Empty());
    // Text can be measured before the bitmap has any size, and filling a rectangle on the empty
    // bitmap leaves it empty.
    EXPECT_GT(bitmap.Canvas()->TextHeight(QStringLiteral("^MH,")), 0);
    bitmap.Canvas()->FillRect(Rect(0, 0, 8, 8));
    EXPECT_TRUE(bitmap.Empty());
}

TEST(TBitmap, ResizingKeepsThePictureAndFillsNewAreaWithTheBrush)
{
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&](TObject*) { ++changes; };
    bitmap.SetSize(20, 10);
    // SetSize fires OnChange once and fills the 20 by 10 area white: 200 pixels.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(CountColour(bitmap.Image(), White), 200);

    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(Rect(0, 0, 5, 5));
    bitmap.Canvas()->Brush()->SetColor(clBlue);
    bitmap.SetWidth(30);
    EXPECT_EQ(bitmap.Width(), 30);
    EXPECT_EQ(bitmap.Height(), 10);
    EXPECT_EQ(CountColour(bitmap.Image(), Red), 25);
    // Widening from 20 to 30 keeps the 5 by 5 red block (25 pixels). It fills the new 10 by 10
    // strip with the current brush, blue: 100 pixels.
    EXPECT_EQ(CountColour(bitmap.Image(), Blue), 100);
    EXPECT_EQ(bitmap.Canvas()->Pixels(25, 5), clBlue);

    bitmap.SetHeight(3);
    // Cutting the height to 3 keeps the top 3 rows of the red block: 5 times 3 is 15.
    EXPECT_EQ(CountColour(bitmap.Image(), Red), 15);
    bitmap.SetSize(30, 3);
    // SetWidth and SetHeight each added one change, while SetSize to the current size adds none,
    // so the count stays at 3.
    EXPECT_EQ(changes, 3);

    bitmap.SetSize(-4, 5);
    EXPECT_TRUE(bitmap.Empty());
}

TEST(TBitmap, SidesSetOneAtATimeBothCount)
{
    TBitmap bitmap;
    bitmap.SetWidth(12);
    EXPECT_EQ(bitmap.Width(), 12);
    EXPECT_EQ(bitmap.Height(), 0);
    // With a width but no height the bitmap is still empty. The height set next makes it 12 by 7
    // and all white, and a zero width then empties it while the height stays.
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetHeight(7);
    EXPECT_EQ(bitmap.Width(), 12);
    EXPECT_EQ(bitmap.Height(), 7);
    EXPECT_EQ(bitmap.Image().size(), QSize(12, 7));
    EXPECT_EQ(CountColour(bitmap.Image(), White), 12 * 7);
    bitmap.SetWidth(0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Height(), 7);
}

TEST(TBitmap, ASwappedControlCanvasDrawsIntoTheBitmapWhichThenCopiesBack)
{
    QImage surface = WhiteImage(64, 32);
    TCanvas control;
    control.SetTarget(&surface);
    TBitmap buffer;
    buffer.SetSize(128, 128);

    control.Brush()->SetColor(clBlue);
    // Rectangles leave out their right and bottom edges, so this fills 4 by 4: 16 pixels.
    control.FillRect(Rect(60, 0, 64, 4));
    QImage* own = control.Target();
    // The control canvas is pointed at the buffer's image, draws there, and then gets its own
    // surface back.
    control.SetTarget(buffer.Canvas()->Target());
    control.Brush()->SetColor(clRed);
    control.FillRect(Rect(2, 2, 6, 6));
    control.SetTarget(own);

    EXPECT_EQ(CountColour(buffer.Image(), Red), 16);
    EXPECT_EQ(CountColour(surface, Red), 0);
    EXPECT_EQ(CountColour(surface, Blue), 16);

    // The buffer's own canvas and the swapped one share the picture.
    buffer.Canvas()->SetPixels(10, 10, clBlue);
    control.SetTarget(buffer.Canvas()->Target());
    EXPECT_EQ(control.Pixels(10, 10), clBlue);
    // The buffer grows while the control canvas is attached to it.
    buffer.SetSize(256, 128);
    control.FillRect(Rect(200, 100, 210, 110));
    EXPECT_EQ(buffer.Canvas()->Pixels(205, 105), clRed);
    control.SetTarget(own);

    // The top-left 32 by 16 of the buffer holds the 16 red pixels and the blue one at (10, 10).
    // Point (6, 6) is outside the red block and stays white.
    control.CopyRect(Rect(0, 0, 32, 16), buffer.Canvas(), Rect(0, 0, 32, 16));
    EXPECT_EQ(CountColour(surface, Red), 16);
    EXPECT_EQ(surface.pixel(10, 10), Blue);
    EXPECT_EQ(surface.pixel(2, 2), Red);
    EXPECT_EQ(surface.pixel(6, 6), White);
}

TEST(TBitmap, CanvasDrawPlacesAndStretchesTheBitmap)
{
    QImage surface = WhiteImage(40, 40);
    TCanvas canvas;
    canvas.SetTarget(&surface);
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    bitmap.Canvas()->SetPixels(0, 0, clRed);

    canvas.Draw(5, 6, &bitmap);
    EXPECT_EQ(surface.pixel(5, 6), Red);
    // Only the bitmap's pixel (0, 0) is red, so drawing at (5, 6) puts one red pixel there.
    EXPECT_EQ(CountColour(surface, Red), 1);
    canvas.StretchDraw(Rect(20, 20, 24, 24), &bitmap);
    // Stretching 2 by 2 onto a 4 by 4 rectangle makes the red pixel a 2 by 2 block at (20, 20),
    // adding 4 red pixels.
    EXPECT_EQ(CountColour(surface, Red), 5);
    EXPECT_EQ(surface.pixel(21, 21), Red);
    EXPECT_EQ(surface.pixel(22, 21), White);
    canvas.Draw(0, 0, nullptr);
}

TEST(TBitmap, AssignCopiesThePicture)
{
    TBitmap source;
    source.SetSize(3, 2);
    source.Canvas()->SetPixels(2, 1, clRed);
    TBitmap copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.Canvas()->Pixels(2, 1), clRed);
    source.Canvas()->SetPixels(2, 1, clBlue);
    EXPECT_EQ(copy.Canvas()->Pixels(2, 1), clRed);
    // Assigning null empties the copy, and assigning a TFont throws EConvertError.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    TFont font;
    EXPECT_THROW(copy.Assign(&font), EConvertError);
}

TEST(TBitmap, LoadsPictureFilesAndRejectsOthers)
{
    TTemporaryFolder dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(5, 4, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 255, 255));
    picture.setPixel(1, 1, qRgba(255, 0, 0, 255));
    const QString png = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(picture.save(png));

    TBitmap bitmap;
    bitmap.LoadFromFile(png);
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clBlue);

    // A missing file throws EFOpenError; a file that is not a picture throws EInvalidGraphic
    // naming the file.
    EXPECT_THROW(bitmap.LoadFromFile(dir.filePath(QStringLiteral("missing.png"))), EFOpenError);
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    try {
        bitmap.LoadFromFile(junk);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_TRUE(e.Message().contains(junk));
    }
    EXPECT_EQ(bitmap.Width(), 5) << "a failed load keeps the picture";
}
