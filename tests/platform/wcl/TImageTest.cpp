/*
 * Tests the image control showing pictures in a 48 × 41 area painted white: an icon with its
 * transparency, a bitmap placed by Center and Stretch, and a picture being replaced or cleared.
 * SetUp builds an image list from a strip whose red picture has a masked-out hole. Shown repaints
 * and returns the control's surface for BoxOf to measure.
 */
#include "ColourStrip.h"
#include "ImageProbe.h"
#include "support/WclTest.h"

#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TIcon.h"
#include "platform/wcl/TImage.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TPicture.h"

#include <QImage>

namespace {

const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);

} // namespace

class TImageTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Image = new TImage(Form);
        Image->SetParent(Form);
        Image->SetBounds(10, 10, 48, 41);
        Image->SetColor(clWhite);
        // Two 16 x 16 pictures: a red one with a transparent hole, and a
        // blue one.
        auto strip = ColourStrip({clRed, clBlue});
        // The fuchsia square at 4–11 sits inside the first 16-pixel picture. AddMasked then makes
        // it transparent, leaving an 8 × 8 hole in the red picture.
        strip->Canvas()->Brush()->SetColor(clFuchsia);
        strip->Canvas()->FillRect(Rect(4, 4, 12, 12));
        Images = new TImageList(Form);
        Images->AddMasked(strip.get(), clFuchsia);
    }
    QImage Shown()
    {
        Image->Repaint();
        return *Image->Surface();
    }

    TImage* Image = nullptr;
    TImageList* Images = nullptr;
};

TEST_F(TImageTest, ShowsAnImageListPictureAsAnIconWithItsTransparency)
{
    EXPECT_TRUE(BoxOf(Shown(), red).Empty());
    Images->GetIcon(0, Image->Picture()->Icon());
    QImage shown = Shown();
    PixelBox redBox = BoxOf(shown, red);
    // Red fills the 16 × 16 box except the hole: 256 − 64 = 192 pixels. The hole shows the white
    // background, and every other pixel is white.
    EXPECT_EQ(redBox.Pixels(), QRect(0, 0, 16, 16));
    EXPECT_EQ(redBox.Count, 16 * 16 - 8 * 8);
    EXPECT_EQ(shown.pixel(8, 8), qRgb(255, 255, 255));
    EXPECT_EQ(BoxOf(shown, qRgb(255, 255, 255)).Count, 48 * 41 - redBox.Count);
}

TEST_F(TImageTest, CenterAndStretchPlaceThePicture)
{
    Images->GetBitmap(1, Image->Picture()->Bitmap());
    EXPECT_EQ(BoxOf(Shown(), blue).Pixels(), QRect(0, 0, 16, 16));
    Image->SetCenter(true);
    // Centred: (48 − 16) / 2 = 16 across and (41 − 16) / 2 = 12 down, rounded down from 12.5.
    EXPECT_EQ(BoxOf(Shown(), blue).Pixels(), QRect(16, 12, 16, 16));
    Image->SetStretch(true);
    // Stretched, the blue picture fills the whole 48 × 41 area.
    EXPECT_EQ(BoxOf(Shown(), blue).Pixels(), QRect(0, 0, 48, 41));
}

TEST_F(TImageTest, AnotherPictureReplacesTheFirst)
{
    Images->GetIcon(0, Image->Picture()->Icon());
    EXPECT_FALSE(BoxOf(Shown(), red).Empty());
    TPicture other;
    Images->GetBitmap(1, other.Bitmap());
    // The other picture's blue bitmap replaces the red icon: 256 blue pixels and no red.
    // SetPicture(nullptr) then leaves nothing blue.
    Image->SetPicture(&other);
    QImage shown = Shown();
    EXPECT_TRUE(BoxOf(shown, red).Empty());
    EXPECT_EQ(BoxOf(shown, blue).Count, 256);
    Image->SetPicture(nullptr);
    EXPECT_TRUE(BoxOf(Shown(), blue).Empty());
}
