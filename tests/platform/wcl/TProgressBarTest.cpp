/*
 * Tests a progress bar wrapper placed 200 x 20 on the test form. Position is clamped into
 * Min..Max, the highlighted fill grows in proportion to Position, and a new Position is painted
 * only at the next paint. FillWidth grabs the bar's image and measures the run of
 * highlight-coloured pixels along its middle row.
 */
#include "ImageProbe.h"
#include "PaintCounter.h"
#include "support/WclTest.h"

#include "platform/wcl/TProgressBar.h"

#include <QApplication>
#include <QPalette>

class TProgressBarTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Bar = new TProgressBar(Form);
        Bar->SetParent(Form);
        Bar->SetBounds(10, 10, 200, 20);
    }
    // The width of the highlighted fill along the middle row.
    int FillWidth()
    {
        QImage image = GrabWindow(Bar);
        QRgb highlight = QApplication::palette().color(QPalette::Highlight).rgb();
        // A single row through the vertical middle avoids borders at the top and bottom.
        QImage row = image.copy(0, image.height() / 2, image.width(), 1);
        // Each channel may differ from the palette highlight by less than 40, to allow for styles
        // that shade the fill.
        PixelBox box = BoxWhere(row, [highlight](QRgb p) {
            return qAbs(qRed(p) - qRed(highlight)) < 40 && qAbs(qGreen(p) - qGreen(highlight)) < 40 &&
                   qAbs(qBlue(p) - qBlue(highlight)) < 40;
        });
        // Both ends count: for example Left 3 and Right 52 give a width of 50.
        return box.Empty() ? 0 : box.Right - box.Left + 1;
    }

    TProgressBar* Bar = nullptr;
};

TEST_F(TProgressBarTest, PositionStaysWithinMinAndMax)
{
    struct Case {
        int32_t Set;
        int32_t Expected;
    };
    Bar->SetMax(100);
    // -5 is clamped up to 0 and 150 down to 100.
    for (Case c : {Case{50, 50}, Case{-5, 0}, Case{150, 100}, Case{100, 100}}) {
        Bar->SetPosition(c.Set);
        EXPECT_EQ(Bar->Position(), c.Expected) << c.Set;
    }
    // Lowering Max below Position pulls Position down with it, from 100 to 40.
    Bar->SetMax(40);
    EXPECT_EQ(Bar->Position(), 40);
}

TEST_F(TProgressBarTest, TheFillGrowsWithThePosition)
{
    Bar->SetMax(100);
    Bar->SetPosition(0);
    EXPECT_EQ(FillWidth(), 0);
    Bar->SetPosition(25);
    int quarter = FillWidth();
    Bar->SetPosition(75);
    int threeQuarters = FillWidth();
    // A quarter of a 200-wide bar is about 50 px. The wide bounds allow for frame and style; three
    // quarters is about 150.
    EXPECT_GT(quarter, 30);
    EXPECT_LT(quarter, 70);
    EXPECT_GT(threeQuarters, 130);
    EXPECT_LT(threeQuarters, 170);
}

TEST_F(TProgressBarTest, ANewPositionIsPaintedAtTheNextPaintNotAtOnce)
{
    Bar->SetMax(100);
    ProcessEvents();
    // The counter starts after pending events are processed, so earlier paints are not counted.
    TPaintCounter paints(Bar->Widget());
    for (int32_t position : {10, 0, 100, 40}) {
        Bar->SetPosition(position);
        EXPECT_EQ(paints.Count, 0) << position;
    }
    ProcessEvents();
    // The four settings produce a single paint, showing the last value, 40: about 80 px of 200,
    // hence the 60..100 bounds.
    EXPECT_EQ(paints.Count, 1);
    const int fill = FillWidth();
    EXPECT_GT(fill, 60);
    EXPECT_LT(fill, 100);
}
