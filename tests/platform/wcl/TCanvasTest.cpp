/*
 * Checks the drawing canvas against a real QImage. Each test points the canvas at a white image,
 * 64 by 48 or 160 by 60 for text, draws with its pen, brush and font, and compares pixels, while
 * OnChanged collects every rectangle the canvas reports as changed. Rectangles include their left
 * and top and exclude their right and bottom, so Rect(10, 5, 20, 15) covers columns 10 to 19 and
 * rows 5 to 14. The canvas keeps a pointer to its target, so the fixture's image may be
 * reassigned, resized or swapped between calls. Text tests add a yellow brush so the filled text
 * cell can be told apart from the black glyphs.
 */
#include "platform/rtl/Exception.h"
#include "platform/wcl/QtColor.h"
#include "platform/wcl/TCanvas.h"
#include "ImageProbe.h"

#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <vector>


class Canvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        Image = WhiteImage(64, 48);
        // The canvas draws through this pointer, so later assignments to Image, such as the larger
        // image in CanvasText, are seen by the canvas.
        C.SetTarget(&Image);
        C.Font()->SetColor(clBlack);
        // Keeps every reported change in order; tests read back() for the last drawing or the
        // whole list to build a union.
        C.OnChanged = [this](const TRect& r) { Changes.push_back(r); };
    }
    QRgb At(int x, int y) const { return Image.pixel(x, y); }

    QImage Image;
    TCanvas C;
    std::vector<TRect> Changes;
    const QRgb White = qRgb(255, 255, 255);
    const QRgb Black = qRgb(0, 0, 0);
    const QRgb Red = qRgb(255, 0, 0);
    const QRgb Blue = qRgb(0, 0, 255);
};

TEST_F(Canvas, FillRectCoversLeftTopAndExcludesRightBottom)
{
    C.Brush()->SetColor(clRed);
    C.FillRect(Rect(10, 5, 20, 15));
    const PixelBox ink = InkOf(Image);
    // Right and bottom are exclusive, so the fill covers columns 10 to 19 and rows 5 to 14: 10 by
    // 10 gives 100 pixels, the last at (19, 14).
    EXPECT_EQ(ink.Pixels(), QRect(QPoint(10, 5), QPoint(19, 14)));
    EXPECT_EQ(ink.Count, 100);
    EXPECT_EQ(At(19, 14), Red);
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0], Rect(10, 5, 20, 15));

    // A clear brush fills nothing and reports nothing; a reversed rectangle
    // is empty.
    C.Brush()->SetStyle(bsClear);
    C.FillRect(Rect(0, 0, 64, 48));
    // Setting a colour makes the brush draw again, as the blue fill below shows, so this rectangle
    // draws nothing only because its left 30 lies past its right 25.
    C.Brush()->SetColor(clBlue);
    C.FillRect(Rect(30, 30, 25, 40));
    EXPECT_EQ(InkOf(Image).Count, 100);
    EXPECT_EQ(Changes.size(), 1u);

    // Reported rectangles stay inside the target.
    C.FillRect(Rect(60, 40, 100, 100));
    // Rect(60, 40, 100, 100) is clipped to the 64 by 48 target before it is reported.
    EXPECT_EQ(Changes.back(), Rect(60, 40, 64, 48));
    EXPECT_EQ(At(63, 47), Blue);
}

TEST_F(Canvas, RectangleOutlinesWithThePenAndFillsInsideWithTheBrush)
{
    C.Pen()->SetColor(clBlack);
    C.Brush()->SetColor(clRed);
    C.Rectangle(10, 5, 20, 15);
    // The pen draws a one-pixel border on rows 5 and 14 and columns 10 and 19; row 15 and column
    // 20 stay white.
    for (int x = 10; x < 20; ++x) {
        EXPECT_EQ(At(x, 5), Black) << x;
        EXPECT_EQ(At(x, 14), Black) << x;
        EXPECT_EQ(At(x, 15), White) << x;
    }
    for (int y = 5; y < 15; ++y) {
        EXPECT_EQ(At(10, y), Black) << y;
        EXPECT_EQ(At(19, y), Black) << y;
        EXPECT_EQ(At(20, y), White) << y;
    }
    // The brush fills the 8 by 8 interior from (11, 6) to (18, 13).
    EXPECT_EQ(CountColour(Image, Red), 8 * 8);
    EXPECT_EQ(At(11, 6), Red);
    EXPECT_EQ(At(18, 13), Red);
    EXPECT_EQ(Changes.back(), Rect(10, 5, 20, 15));
}

TEST_F(Canvas, RectangleWithClearPenFillsOnePixelLess)
{
    C.Pen()->SetStyle(psClear);
    C.Brush()->SetColor(clRed);
    C.Rectangle(Rect(10, 5, 20, 15));
    const PixelBox ink = InkOf(Image);
    // With a clear pen the fill stops one pixel short on the right and bottom: columns 10 to 18
    // and rows 5 to 13, 9 by 9 gives 81 pixels.
    EXPECT_EQ(ink.Pixels(), QRect(QPoint(10, 5), QPoint(18, 13)));
    EXPECT_EQ(CountColour(Image, Red), 9 * 9);

    // A clear brush keeps the inside.
    Image.fill(Qt::white);
    C.Pen()->SetStyle(psSolid);
    C.Brush()->SetStyle(bsClear);
    C.Rectangle(Rect(10, 5, 20, 15));
    // Only the outline is drawn: two rows of 10 plus two columns of 8 between them, 36 black
    // pixels.
    EXPECT_EQ(CountColour(Image, Black), 2 * 10 + 2 * 8);
    EXPECT_EQ(At(15, 10), White);
}

TEST_F(Canvas, LineToLeavesItsEndPoint)
{
    // Each case draws one line on a fresh image; pixels is the expected count of drawn pixels,
    // which never includes the end point.
    const struct {
        TPoint from, to;
        int pixels;
    } cases[] = {
        {{5, 5}, {15, 5}, 10},   // right
        {{15, 7}, {5, 7}, 10},   // left
        {{20, 2}, {20, 12}, 10}, // down
        {{22, 12}, {22, 2}, 10}, // up
        {{30, 0}, {34, 4}, 4},   // diagonal
        {{40, 40}, {40, 40}, 0}, // a point draws nothing
    };
    C.Pen()->SetColor(clBlack);
    for (const auto& c : cases) {
        Image.fill(Qt::white);
        C.MoveTo(c.from.X, c.from.Y);
        C.LineTo(c.to.X, c.to.Y);
        EXPECT_EQ(C.PenPos(), c.to);
        EXPECT_EQ(InkOf(Image).Count, c.pixels) << c.from.X << "," << c.from.Y;
        // The end point stays unpainted while the pen position moves onto it.
        EXPECT_EQ(At(c.to.X, c.to.Y), White) << c.to.X << "," << c.to.Y;
        if (c.pixels) {
            EXPECT_EQ(At(c.from.X, c.from.Y), Black);
        }
    }
    Image.fill(Qt::white);
    C.MoveTo(30, 0);
    C.LineTo(34, 4);
    // The diagonal from (30, 0) to (34, 4) paints (30, 0), (31, 1), (32, 2) and (33, 3), one pixel
    // per step.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(30 + i, i), Black) << i;

    // Connected lines meet without a gap: the next line starts at the end
    // point the last one left.
    Image.fill(Qt::white);
    C.MoveTo(1, 1);
    C.LineTo(5, 1);
    C.LineTo(5, 5);
    EXPECT_EQ(At(5, 1), Black);
    EXPECT_EQ(At(5, 5), White);
    // Four pixels on row 1 (x 1 to 4) plus four on column 5 (y 1 to 4): the second line paints the
    // corner the first left, and (5, 5) stays white.
    EXPECT_EQ(InkOf(Image).Count, 8);

    // A clear pen moves without drawing.
    Image.fill(Qt::white);
    C.Pen()->SetStyle(psClear);
    // With psClear, LineTo still moves PenPos but paints nothing.
    C.LineTo(20, 20);
    EXPECT_EQ(C.PenPos(), TPoint(20, 20));
    EXPECT_TRUE(InkOf(Image).Empty());
}

TEST_F(Canvas, FocusRectInvertsAlternatePixelsAndASecondCallRestores)
{
    C.Brush()->SetColor(clWhite);
    C.Font()->SetColor(clBlack);
    const TRect r(4, 3, 14, 9);
    // On white, with a white brush and a black font colour, the border pixels whose x + y is even
    // turn black and all others stay white.
    C.DrawFocusRect(r);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool border = r.Contains(TPoint(x, y))
                && (x == r.Left || x == r.Right - 1 || y == r.Top || y == r.Bottom - 1);
            const bool marked = border && (x + y) % 2 == 0;
            EXPECT_EQ(At(x, y), marked ? Black : White) << x << "," << y;
        }
    // Drawing the same focus rectangle again turns every marked pixel white again.
    C.DrawFocusRect(r);
    EXPECT_TRUE(InkOf(Image).Empty());
}

TEST_F(Canvas, FocusRectRestoresEveryPixelOfAnyPicture)
{
    // A seeded generator gives the same picture on each run; OR-ing 0xFF000000 makes every ARGB
    // pixel fully opaque.
    QRandomGenerator random(7);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            Image.setPixel(x, y, random.generate() | 0xFF000000u);
    const QImage before = Image.copy();
    C.Brush()->SetColor(clHighlight);
    C.Font()->SetColor(clHighlightText);
    // Covers the whole image, rectangles running past the left-top and right-bottom edges, and
    // one-pixel-wide and one-pixel-tall strips; each first call must change something and each
    // second call must restore the picture exactly.
    for (const TRect& r : {Rect(0, 0, 64, 48), Rect(-3, -2, 10, 10), Rect(60, 40, 70, 50), Rect(5, 5, 6, 30),
                           Rect(5, 5, 30, 6)}) {
        C.DrawFocusRect(r);
        EXPECT_NE(Image, before);
        C.DrawFocusRect(r);
        EXPECT_EQ(Image, before);
    }
}

TEST_F(Canvas, PixelsReadAndWriteSingleColours)
{
    C.SetPixels(3, 4, clRed);
    EXPECT_EQ(At(3, 4), Red);
    EXPECT_EQ(C.Pixels(3, 4), clRed);
    EXPECT_EQ(C.Pixels(4, 4), clWhite);
    // SetPixel returns the colour it set and reports the one-pixel rectangle (5, 6, 6, 7).
    EXPECT_EQ(SetPixel(&C, 5, 6, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(At(5, 6), qRgb(1, 2, 3));
    EXPECT_EQ(Changes.back(), Rect(5, 6, 6, 7));
    C.SetPixels(7, 7, clWindow);
    // A pixel set from a system colour reads back as that colour's RGB value, not as the system
    // code.
    EXPECT_EQ(C.Pixels(7, 7), ColorToRGB(clWindow));

    // Reads outside the target return -1 and writes outside it are dropped, so only (3, 4) ends up
    // red.
    EXPECT_EQ(C.Pixels(-1, 0), -1);
    EXPECT_EQ(C.Pixels(64, 0), -1);
    C.SetPixels(64, 48, clRed);
    C.SetPixels(-1, 3, clRed);
    EXPECT_EQ(CountColour(Image, Red), 1);
}

TEST_F(Canvas, ACanvasWithoutTargetMeasuresButDoesNotDraw)
{
    TCanvas canvas;
    EXPECT_GT(canvas.TextWidth(QStringLiteral("abc")), 0);
    // Without a target, drawing and reading pixels throw EInvalidOperation and the clip rectangle
    // is empty; with a target, the clip rectangle is the image bounds.
    EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    EXPECT_THROW(canvas.Pixels(0, 0), EInvalidOperation);
    EXPECT_EQ(canvas.ClipRect(), TRect());
    EXPECT_EQ(C.ClipRect(), Rect(0, 0, 64, 48));
}

TEST_F(Canvas, SwappedTargetLandsInTheOtherImageAndSwappingBackDrawsOnTheFirst)
{
    QImage buffer = WhiteImage(32, 32);
    C.Brush()->SetColor(clBlue);
    C.FillRect(Rect(0, 0, 4, 4));
    // Target() returns the pointer, so the fixture's image can be put back after drawing into a
    // second buffer.
    QImage* own = C.Target();
    C.SetTarget(&buffer);
    C.Brush()->SetColor(clRed);
    C.FillRect(Rect(10, 10, 12, 12));
    C.SetTarget(own);
    C.FillRect(Rect(20, 20, 22, 22));

    // Each 2 by 2 red fill lands only in the image that was the target when it was drawn, and the
    // 4 by 4 blue fill from before the swap stays at 16 pixels.
    EXPECT_EQ(CountColour(buffer, Red), 4);
    EXPECT_EQ(buffer.pixel(10, 10), Red);
    EXPECT_EQ(CountColour(Image, Red), 4);
    EXPECT_EQ(At(20, 20), Red);
    EXPECT_EQ(CountColour(Image, Blue), 16);
    EXPECT_EQ(buffer.pixel(20, 20), White);
}

TEST_F(Canvas, TheTargetMayBeResizedCopiedOrReplacedBetweenOperations)
{
    C.Brush()->SetColor(clRed);
    C.FillRect(Rect(0, 0, 2, 2));
    // The QImage copy shares data with Image until one of them is written, so the next fill must
    // land in Image alone and leave the copy at 4 red pixels.
    const QImage copy = Image;
    C.FillRect(Rect(2, 2, 4, 4));
    EXPECT_EQ(CountColour(copy, Red), 4);
    EXPECT_EQ(CountColour(Image, Red), 8);

    // The next call picks up the larger image assigned to the same object: the 10 by 10 fill at
    // (150, 90) only fits the new 200 by 100 size.
    Image = WhiteImage(200, 100);
    C.FillRect(Rect(150, 90, 160, 100));
    EXPECT_EQ(CountColour(Image, Red), 100);
    EXPECT_EQ(At(159, 99), Red);

    QImage null;
    // A null image is accepted as a target; drawing on it must not throw, and its clip rectangle
    // is empty.
    C.SetTarget(&null);
    C.FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(C.ClipRect(), TRect());
}

TEST_F(Canvas, CopyRectCopiesStretchesAndHandlesOverlap)
{
    QImage source = WhiteImage(16, 16);
    TCanvas from;
    from.SetTarget(&source);
    from.SetPixels(1, 1, clRed);
    from.SetPixels(2, 1, clBlue);

    // Equal sizes copy pixel for pixel: source (1, 1) and (2, 1) land at (11, 11) and (12, 11).
    C.CopyRect(Rect(10, 10, 13, 12), &from, Rect(0, 0, 3, 2));
    EXPECT_EQ(At(11, 11), Red);
    EXPECT_EQ(At(12, 11), Blue);
    EXPECT_EQ(InkOf(Image).Count, 2);
    EXPECT_EQ(Changes.back(), Rect(10, 10, 13, 12));

    Image.fill(Qt::white);
    // Doubling both sides stretches each source pixel to 2 by 2: red covers x 2 and 3 and blue x 4
    // and 5 on rows 2 and 3, 8 pixels in all.
    C.CopyRect(Rect(0, 0, 6, 4), &from, Rect(0, 0, 3, 2));
    for (int y = 2; y < 4; ++y) {
        EXPECT_EQ(At(2, y), Red);
        EXPECT_EQ(At(3, y), Red);
        EXPECT_EQ(At(4, y), Blue);
        EXPECT_EQ(At(5, y), Blue);
    }
    EXPECT_EQ(InkOf(Image).Count, 8);

    // Within one image, shifted over itself.
    Image.fill(Qt::white);
    // Row 0 gets reds 0, 30, up to 210; copying it two columns right over itself must move every
    // value intact, so no source pixel may be overwritten before it is read.
    for (int x = 0; x < 8; ++x)
        C.SetPixels(x, 0, RGB(uint8_t(x * 30), 0, 0));
    C.CopyRect(Rect(2, 0, 10, 1), &C, Rect(0, 0, 8, 1));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(C.Pixels(x + 2, 0), RGB(uint8_t(x * 30), 0, 0)) << x;
}


// Text fixture: the yellow brush marks the text cell, and the wider image replaces Image after the
// base SetUp has already pointed the canvas at it.
class CanvasText : public Canvas {
protected:
    void SetUp() override
    {
        Canvas::SetUp();
        Image = WhiteImage(160, 60);
        C.Brush()->SetColor(clYellow);
    }
    const QRgb Yellow = qRgb(255, 255, 0);
    const QString Hello = QStringLiteral("Hello");
};

TEST_F(CanvasText, MeasuresWithTheCurrentFont)
{
    const int32_t width = C.TextWidth(Hello);
    const int32_t height = C.TextHeight(Hello);
    EXPECT_GT(width, 0);
    // An empty string is 0 wide, and TextExtent gives the same width and height as the separate
    // measures.
    EXPECT_EQ(C.TextWidth(QString()), 0);
    EXPECT_EQ(C.TextExtent(Hello), (TSize{width, height}));
    C.Font()->SetStyle({fsBold});
    EXPECT_GT(C.TextWidth(Hello), width);
    C.Font()->SetStyle({});
    C.Font()->SetHeight(-22);
    EXPECT_GT(C.TextHeight(Hello), height);
    EXPECT_GT(C.TextWidth(Hello), width);
    C.Font()->SetHeight(-11);
    // Going back to height -11 gives the first width again, so the test relies on the starting
    // font measuring like height -11.
    EXPECT_EQ(C.TextWidth(Hello), width);
}

TEST_F(CanvasText, DrawTextAlignsTheTextCellInTheRectangle)
{
    const TRect r(10, 10, 110, 40);
    const int32_t tw = C.TextWidth(Hello);
    const int32_t th = C.TextHeight(Hello);
    // Vertical centring uses integer division: with r from 10 to 40 and a text height of 13, the
    // cell top is (10 + 40 - 13) / 2 = 18.
    const int32_t vcentre = (r.Top + r.Bottom - th) / 2;
    const struct {
        uint32_t flags;
        int32_t left, top;
    } cases[] = {
        {DT_LEFT, r.Left, r.Top},
        {DT_LEFT | DT_SINGLELINE | DT_VCENTER, r.Left, vcentre},
        {DT_RIGHT | DT_SINGLELINE | DT_VCENTER, r.Right - tw, vcentre},
        {DT_CENTER | DT_SINGLELINE | DT_VCENTER, (r.Left + r.Right - tw) / 2, vcentre},
        {DT_CENTER | DT_SINGLELINE | DT_BOTTOM, (r.Left + r.Right - tw) / 2, r.Bottom - th},
        {DT_RIGHT, r.Right - tw, r.Top},
    };
    for (const auto& c : cases) {
        Image.fill(Qt::white);
        TRect rect = r;
        DrawText(&C, Hello, rect, c.flags | DT_NOPREFIX);
        // Without DT_CALCRECT, DrawText leaves the rectangle unchanged.
        EXPECT_EQ(rect, r);
        // The yellow box is the filled text cell, exactly tw by th with its corner where the case
        // expects.
        const PixelBox cell = BoxOf(Image, Yellow);
        EXPECT_EQ(cell.Left, c.left) << c.flags;
        EXPECT_EQ(cell.Top, c.top) << c.flags;
        EXPECT_EQ(cell.Right, c.left + tw - 1) << c.flags;
        EXPECT_EQ(cell.Bottom, c.top + th - 1) << c.flags;
        const PixelBox ink = InkOf(Image);
        EXPECT_EQ(ink.Left, cell.Left);
        // Glyph ink starts at the cell's left edge and runs at most one column past its right
        // edge.
        EXPECT_LE(ink.Right, cell.Right + 1);
        EXPECT_GT(CountColour(Image, Black) + ink.Count - cell.Count, 0) << "glyphs drawn";
    }
}

TEST_F(CanvasText, TheTextCellHoldsEveryRowOfTheGlyphs)
{
    // At several sizes a rounded descent leaves the lowest row of an
    // underscore out of ascent plus descent, and an accent can reach above
    // the ascent.
    const QString reaching = QStringLiteral("_gjpqy@\u00C5\u00C7");
    for (const char* name : {"DejaVu Sans", "Tahoma"}) {
        for (int32_t size = 8; size <= 40; ++size) {
            C.Font()->SetName(QString::fromLatin1(name));
            C.Font()->SetHeight(-size);
            const int32_t cell = C.TextHeight(reaching);
            // The image is three cells tall and the text is drawn in the middle band with clipping
            // off, so any ink outside rows cell to 2 * cell - 1 means TextHeight is too small.
            Image = WhiteImage(C.TextWidth(reaching) + 8, cell * 3);
            SetBkMode(&C, TRANSPARENT);
            TRect r(4, cell, Image.width() - 4, cell * 2);
            DrawText(&C, reaching, r, DT_SINGLELINE | DT_NOCLIP);
            const PixelBox ink = InkOf(Image);
            ASSERT_FALSE(ink.Empty()) << name << " " << size;
            EXPECT_GE(ink.Top, cell) << name << " " << size;
            EXPECT_LT(ink.Bottom, cell * 2) << name << " " << size;
        }
    }
}

TEST_F(CanvasText, BackgroundModeDecidesWhetherTheTextCellIsFilled)
{
    TRect r(10, 10, 150, 40);
    // SetBkMode returns the previous mode; the canvas starts OPAQUE.
    EXPECT_EQ(SetBkMode(&C, TRANSPARENT), OPAQUE);
    DrawText(&C, Hello, r, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(CountColour(Image, Yellow), 0);
    const PixelBox ink = InkOf(Image);
    EXPECT_FALSE(ink.Empty());
    EXPECT_GE(ink.Left, r.Left);
    // Transparent text leaves no yellow, and its ink stays within the text width plus one column
    // from the left edge.
    EXPECT_LT(ink.Right, r.Left + C.TextWidth(Hello) + 1);

    EXPECT_EQ(SetBkMode(&C, OPAQUE), TRANSPARENT);
    // An unknown mode value returns 0.
    EXPECT_EQ(SetBkMode(&C, 7), 0);
    Image.fill(Qt::white);
    DrawText(&C, Hello, r, DT_SINGLELINE | DT_VCENTER);
    EXPECT_GT(CountColour(Image, Yellow), 0);

    // A change of the brush sets the mode from its style again.
    SetBkMode(&C, TRANSPARENT);
    // Setting the brush colour while its style is solid turns opaque filling back on, so the cell
    // starts yellow at x 5; bsClear then turns the filling off.
    C.Brush()->SetColor(clYellow);
    Image.fill(Qt::white);
    C.TextOut(5, 5, Hello);
    EXPECT_EQ(BoxOf(Image, Yellow).Left, 5);
    C.Brush()->SetStyle(bsClear);
    Image.fill(Qt::white);
    C.TextOut(5, 5, Hello);
    EXPECT_EQ(CountColour(Image, Yellow), 0);
    // TextOut leaves the pen at the end of the text on the same row.
    EXPECT_EQ(C.PenPos(), TPoint(5 + C.TextWidth(Hello), 5));
}

TEST_F(CanvasText, EndEllipsisShortensTheTextToFitTheWidth)
{
    const QString text = QStringLiteral("The quick brown fox jumps over");
    const TRect r(10, 10, 70, 30);
    SetBkMode(&C, TRANSPARENT);
    ASSERT_GT(C.TextWidth(text), r.Width());

    // Builds the expected result by trying ever shorter prefixes followed by "..." until one fits
    // the 60-pixel width.
    QString expected;
    for (int n = int(text.size()); n >= 0; --n)
        if (C.TextWidth(text.left(n) + QStringLiteral("...")) <= r.Width()) {
            expected = text.left(n) + QStringLiteral("...");
            break;
        }
    ASSERT_GT(expected.size(), 3);

    TRect rect = r;
    DrawText(&C, text, rect, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    const QImage shortened = Image.copy();
    EXPECT_LT(InkOf(shortened).Right, r.Right);

    Image.fill(Qt::white);
    C.TextOut(r.Left, r.Top, expected);
    const QRect inside(r.Left, r.Top, r.Width(), r.Height());
    // Inside the rectangle, the shortened drawing must match TextOut of that prefix pixel for
    // pixel.
    EXPECT_EQ(shortened.copy(inside), Image.copy(inside));

    // Right-aligned, the shortened text ends at the right edge.
    Image.fill(Qt::white);
    rect = r;
    SetBkMode(&C, OPAQUE);
    DrawText(&C, text, rect, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_RIGHT);
    // Right-aligned, the cell ends at column 69, just left of the exclusive edge 70, and starts at
    // 70 minus the shortened width.
    EXPECT_EQ(BoxOf(Image, Yellow).Right, r.Right - 1);
    EXPECT_EQ(BoxOf(Image, Yellow).Left, r.Right - C.TextWidth(expected));

    // Without the ellipsis the text is cut at the rectangle.
    Image.fill(Qt::white);
    rect = r;
    DrawText(&C, text, rect, DT_SINGLELINE | DT_NOPREFIX);
    const PixelBox cut = InkOf(Image);
    // Without the ellipsis the text is clipped at the rectangle, so the ink reaches column 69 and
    // no further.
    EXPECT_EQ(cut.Right, r.Right - 1);
    EXPECT_EQ(cut.Left, r.Left);
    EXPECT_NE(Image, shortened);
}

TEST_F(CanvasText, CalcRectMeasuresWithoutDrawing)
{
    TRect rect(5, 7, 5, 7);
    // With DT_CALCRECT the rectangle grows from its left-top to the text's width and height,
    // DrawText returns the height, and no change is reported.
    const int32_t height = DrawText(&C, Hello, rect, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(rect, Rect(5, 7, 5 + C.TextWidth(Hello), 7 + C.TextHeight(Hello)));
    EXPECT_EQ(height, C.TextHeight(Hello));
    EXPECT_TRUE(Changes.empty());

    rect = TRect(0, 0, 0, 0);
    // Both \r\n and \n end a line, so there are three lines; the width is that of the widest line,
    // which the test takes to be Hello.
    DrawText(&C, QStringLiteral("ab\r\nHello\nc"), rect, DT_CALCRECT);
    EXPECT_EQ(rect, Rect(0, 0, C.TextWidth(Hello), 3 * C.TextHeight(Hello)));
    EXPECT_TRUE(InkOf(Image).Empty());
}

TEST_F(CanvasText, AmpersandMarksAnUnderlinedCharacterUnlessNoPrefix)
{
    const struct {
        QString text;
        uint32_t flags;
        QString shown;
    } cases[] = {
        {QStringLiteral("&Hello"), 0, QStringLiteral("Hello")},
        {QStringLiteral("&Hello"), DT_NOPREFIX, QStringLiteral("&Hello")},
        {QStringLiteral("A&&B"), 0, QStringLiteral("A&B")},
    };
    for (const auto& c : cases) {
        Image.fill(Qt::white);
        TRect rect(10, 10, 150, 50);
        DrawText(&C, c.text, rect, c.flags | DT_SINGLELINE);
        const PixelBox cell = BoxOf(Image, Yellow);
        // The cell width equals the width of the text as shown: a single ampersand is dropped,
        // DT_NOPREFIX keeps it, and && shows as one ampersand.
        EXPECT_EQ(cell.Right - cell.Left + 1, C.TextWidth(c.shown)) << c.text.toStdString();
    }
    // The underline: a row of glyph colour under the first character.
    Image.fill(Qt::white);
    SetBkMode(&C, TRANSPARENT);
    TRect rect(10, 10, 150, 50);
    DrawText(&C, QStringLiteral("&Hello"), rect, DT_SINGLELINE);
    const QImage marked = Image.copy();
    Image.fill(Qt::white);
    C.TextOut(10, 10, Hello);
    const PixelBox plain = InkOf(Image);
    const PixelBox underlined = InkOf(marked);
    // The underline lies below the plain glyphs' lowest row, is present at x 11 under the first
    // character, and is absent near the end of Hello.
    EXPECT_GT(underlined.Bottom, plain.Bottom);
    EXPECT_EQ(marked.pixel(11, underlined.Bottom), Black);
    EXPECT_EQ(marked.pixel(10 + C.TextWidth(Hello) - 2, underlined.Bottom), White);
}

TEST_F(CanvasText, TextRectFillsWithASolidBrushAndClips)
{
    const TRect r(20, 10, 40, 30);
    C.TextRect(r, 15, 12, Hello);
    const PixelBox ink = InkOf(Image);
    // The solid brush fills the whole clip rectangle, columns 20 to 39 and rows 10 to 29, although
    // the text starts left of it at (15, 12).
    EXPECT_EQ(ink.Pixels(), QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
    EXPECT_EQ(At(20, 29), Yellow);

    Image.fill(Qt::white);
    C.Brush()->SetStyle(bsClear);
    C.TextRect(r, 15, 12, Hello);
    EXPECT_EQ(CountColour(Image, Yellow), 0);
    // With bsClear only the glyphs are drawn, clipped to the rectangle.
    const PixelBox clipped = InkOf(Image);
    EXPECT_GE(clipped.Left, r.Left);
    EXPECT_LT(clipped.Right, r.Right);
}

TEST_F(Canvas, EveryDrawingReportsARectangleThatHoldsWhatItChanged)
{
    QImage bitmap = WhiteImage(8, 8);
    // One dark pixel gives the CopyRect case something to show on white.
    bitmap.setPixel(3, 3, qRgb(9, 9, 9));
    TCanvas source;
    source.SetTarget(&bitmap);
    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"FillRect", [&] { C.FillRect(Rect(-5, 40, 10, 60)); }},
        {"Rectangle", [&] { C.Rectangle(3, 4, 9, 12); }},
        {"LineTo", [&] { C.MoveTo(40, 30); C.LineTo(20, 5); }},
        {"DrawFocusRect", [&] { C.DrawFocusRect(Rect(2, 2, 30, 20)); }},
        {"SetPixels", [&] { C.SetPixels(63, 0, clRed); }},
        {"TextOut", [&] { C.TextOut(3, 3, QStringLiteral("Wide W")); }},
        {"TextRect", [&] { C.TextRect(Rect(5, 5, 20, 20), 2, 2, QStringLiteral("Wide W")); }},
        {"DrawText", [&] {
             TRect r(0, 10, 64, 40);
             DrawText(&C, QStringLiteral("Wide W"), r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
         }},
        {"CopyRect", [&] { C.CopyRect(Rect(50, 30, 58, 38), &source, Rect(0, 0, 8, 8)); }},
    };
    C.Brush()->SetColor(clRed);
    for (const auto& c : cases) {
        Image.fill(Qt::white);
        Changes.clear();
        c.draw();
        const PixelBox ink = InkOf(Image);
        ASSERT_FALSE(ink.Empty()) << c.name;
        ASSERT_FALSE(Changes.empty()) << c.name;
        QRect reported;
        for (const TRect& r : Changes) {
            // Every reported rectangle must lie inside the 64 by 48 target, even for the FillRect
            // that starts at x -5 and reaches y 60.
            EXPECT_TRUE(QRect(0, 0, 64, 48).contains(QRect(r.Left, r.Top, r.Width(), r.Height()))) << c.name;
            reported |= QRect(r.Left, r.Top, r.Width(), r.Height());
        }
        // The union of all reported rectangles must hold every changed pixel, so repainting those
        // rectangles misses nothing.
        EXPECT_TRUE(reported.contains(ink.Pixels())) << c.name;
    }
}
