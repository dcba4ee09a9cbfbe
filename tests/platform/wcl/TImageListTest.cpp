/*
 * Tests the image list: cutting added bitmaps into pictures of the list width, deleting with index
 * checks, ignoring draws that are out of range, transparency from a mask bitmap or a mask colour,
 * stretching icons, emptying on a size change, extracting a bitmap or icon, disabled drawing, and
 * ownership. The fixture draws onto a 64 × 32 yellow surface, so any pixel a picture leaves
 * transparent or untouched reads yellow. It also counts OnChange calls, each of which must name
 * the list as sender.
 */
#include "ColourStrip.h"
#include "platform/rtl/Exception.h"
#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TIcon.h"
#include "platform/wcl/TImageList.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

class ImageList : public ::testing::Test {
protected:
    void SetUp() override
    {
        Surface = QImage(64, 32, QImage::Format_RGB32);
        Surface.fill(Qt::yellow);
        Canvas.SetTarget(&Surface);
        List.OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, &List);
            ++Changes;
        };
    }
    // Reads a surface pixel through the canvas as a TColor.
    TColor At(int x, int y) { return Canvas.Pixels(x, y); }

    TImageList List{nullptr};
    QImage Surface;
    TCanvas Canvas;
    int Changes = 0;
};

} // namespace

TEST_F(ImageList, AddsPicturesCutToTheListWidth)
{
    EXPECT_EQ(List.Width(), 16);
    EXPECT_EQ(List.Height(), 16);
    EXPECT_EQ(List.Count(), 0);
    auto strip = ColourStrip({clRed, clBlue});
    // Add returns the index of the first picture it added. The two-colour strip yields two
    // pictures, so the green one lands at 2. Changes counts Add calls, not pictures.
    EXPECT_EQ(List.Add(strip.get(), nullptr), 0);
    EXPECT_EQ(List.Count(), 2);
    auto green = ColourStrip({clGreen});
    EXPECT_EQ(List.Add(green.get(), nullptr), 2);
    EXPECT_EQ(List.Count(), 3);
    EXPECT_EQ(Changes, 2);
    // Adding no bitmap returns -1.
    EXPECT_EQ(List.Add(nullptr, nullptr), -1);

    for (int i = 0; i < 3; ++i)
        List.Draw(&Canvas, i * 20, 4, i);
    EXPECT_EQ(At(0, 4), clRed);
    EXPECT_EQ(At(15, 19), clRed);
    EXPECT_EQ(At(16, 4), clYellow);
    EXPECT_EQ(At(20, 4), clBlue);
    EXPECT_EQ(At(40, 10), clGreen);
    EXPECT_EQ(At(0, 3), clYellow);
    EXPECT_EQ(At(0, 20), clYellow);
}

TEST_F(ImageList, DeleteRemovesOnePictureAndChecksTheIndex)
{
    auto strip = ColourStrip({clRed, clBlue, clGreen});
    List.Add(strip.get(), nullptr);
    // Deleting index 0 shifts blue and green down to indexes 0 and 1.
    List.Delete(0);
    EXPECT_EQ(List.Count(), 2);
    List.Draw(&Canvas, 0, 0, 0);
    List.Draw(&Canvas, 20, 0, 1);
    EXPECT_EQ(At(5, 5), clBlue);
    EXPECT_EQ(At(25, 5), clGreen);
    // Out-of-range indexes throw with this message and leave the count at 2. Changes reaches 3
    // from the Add, the Delete and the Clear, so failed deletes fire nothing.
    for (int bad : {-1, 2, 100}) {
        try {
            List.Delete(bad);
            ADD_FAILURE() << bad;
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), u"Invalid ImageList Index");
        }
    }
    EXPECT_EQ(List.Count(), 2);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(Changes, 3);
}

TEST_F(ImageList, DrawingOutsideTheListDrawsNothing)
{
    auto strip = ColourStrip({clRed});
    List.Add(strip.get(), nullptr);
    const QImage before = Surface.copy();
    // An index one past the end, a negative index and a null canvas each draw nothing at all.
    List.Draw(&Canvas, 0, 0, 1);
    List.Draw(&Canvas, 0, 0, -1);
    List.Draw(nullptr, 0, 0, 0);
    EXPECT_EQ(Surface, before);
}

TEST_F(ImageList, MasksMakePixelsTransparent)
{
    auto image = ColourStrip({clRed});
    image->Canvas()->SetPixels(0, 15, clBlue);
    TBitmap mask;
    mask.SetSize(16, 16);
    mask.Canvas()->Brush()->SetColor(clBlack);
    // Mask pixels in the black left half keep the picture, including the blue (0, 15). The right
    // half comes out transparent, so x 8 shows yellow.
    mask.Canvas()->FillRect(Rect(0, 0, 8, 16));
    List.Add(image.get(), &mask);
    List.Draw(&Canvas, 0, 0, 0);
    EXPECT_EQ(At(7, 3), clRed);
    EXPECT_EQ(At(8, 3), clYellow);
    EXPECT_EQ(At(0, 15), clBlue);

    // By colour: the bottom-left pixel's colour with clDefault.
    EXPECT_EQ(List.AddMasked(image.get(), clDefault), 1);
    EXPECT_EQ(List.AddMasked(image.get(), clRed), 2);
    EXPECT_EQ(List.AddMasked(image.get(), clNone), 3);
    // Pictures 1–3 are drawn at x 0, 20 and 40 from y 16. With clDefault the bottom-left colour,
    // blue, turns transparent, so (0, 31) is yellow. With clRed the red turns transparent but the
    // blue corner stays. With clNone nothing does.
    for (int i = 1; i <= 3; ++i)
        List.Draw(&Canvas, (i - 1) * 20, 16, i);
    EXPECT_EQ(At(5, 16), clRed);
    EXPECT_EQ(At(0, 31), clYellow);
    EXPECT_EQ(At(25, 16), clYellow);
    EXPECT_EQ(At(20, 31), clBlue);
    EXPECT_EQ(At(45, 16), clRed);
}

TEST_F(ImageList, IconsAreStretchedToTheListSize)
{
    // The 10 × 10 icon with a blue left half is stretched to 20 × 20, so blue covers x 0–9 and x
    // 12 is transparent. A null icon or one without a picture is refused with -1.
    List.SetWidth(20);
    List.SetHeight(20);
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 255, 255));
    TIcon icon;
    icon.SetIcon(QIcon(QPixmap::fromImage(picture)), 10, 10);
    EXPECT_EQ(List.AddIcon(&icon), 0);
    EXPECT_EQ(List.AddIcon(nullptr), -1);
    TIcon empty;
    EXPECT_EQ(List.AddIcon(&empty), -1);
    List.Draw(&Canvas, 0, 0, 0);
    EXPECT_EQ(At(1, 1), clBlue);
    EXPECT_EQ(At(8, 18), clBlue);
    EXPECT_EQ(At(12, 10), clYellow);
    EXPECT_EQ(At(20, 10), clYellow);
}

TEST_F(ImageList, ChangingTheSizeEmptiesTheList)
{
    auto strip = ColourStrip({clRed, clBlue});
    List.Add(strip.get(), nullptr);
    // Setting the width it already has keeps the pictures. A real change of width or height clears
    // the list; at width 32 the same strip yields one picture. Zero or negative sizes throw.
    List.SetWidth(16);
    EXPECT_EQ(List.Count(), 2);
    List.SetWidth(32);
    EXPECT_EQ(List.Count(), 0);
    List.Add(strip.get(), nullptr);
    EXPECT_EQ(List.Count(), 1);
    List.SetHeight(8);
    EXPECT_EQ(List.Count(), 0);
    EXPECT_THROW(List.SetWidth(0), EInvalidOperation);
    EXPECT_THROW(List.SetHeight(-3), EInvalidOperation);
}

TEST_F(ImageList, GetBitmapAndGetIconGiveThePictureAtTheListSize)
{
    auto image = ColourStrip({clRed});
    TBitmap mask;
    mask.SetSize(16, 16);
    mask.Canvas()->Brush()->SetColor(clBlack);
    // The mask keeps only the top half. GetBitmap returns the masked-out half as white and returns
    // false for a missing index.
    mask.Canvas()->FillRect(Rect(0, 0, 16, 8));
    List.Add(image.get(), &mask);

    TBitmap bitmap;
    EXPECT_TRUE(List.GetBitmap(0, &bitmap));
    EXPECT_EQ(bitmap.Width(), 16);
    EXPECT_EQ(bitmap.Height(), 16);
    EXPECT_EQ(bitmap.Canvas()->Pixels(3, 3), clRed);
    EXPECT_EQ(bitmap.Canvas()->Pixels(3, 12), clWhite);
    EXPECT_FALSE(List.GetBitmap(1, &bitmap));

    TIcon icon;
    // The icon keeps the transparency, so the lower half drawn at (30, 12) shows yellow. Asking
    // for a missing index leaves the icon without a picture.
    List.GetIcon(0, &icon);
    EXPECT_TRUE(icon.HasPicture());
    EXPECT_EQ(icon.Width(), 16);
    Canvas.Draw(30, 0, &icon);
    EXPECT_EQ(At(30, 0), clRed);
    EXPECT_EQ(At(30, 12), clYellow);
    List.GetIcon(5, &icon);
    EXPECT_FALSE(icon.HasPicture());
}

TEST_F(ImageList, DisabledPicturesAreGreyAndFaded)
{
    auto strip = ColourStrip({clBlue});
    List.Add(strip.get(), nullptr);
    Surface.fill(Qt::white);
    // The last argument false draws the picture disabled. On white, blue comes out grey (equal
    // channels) and strictly between black and white.
    List.Draw(&Canvas, 0, 0, 0, false);
    const TColor c = At(5, 5);
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_EQ(GetGValue(c), GetBValue(c));
    EXPECT_GT(GetRValue(c), 0);
    EXPECT_LT(GetRValue(c), 255);
}

TEST(ImageListOwnership, TheOwnerFreesTheList)
{
    TComponent owner(nullptr);
    // Creating the list with an owner registers it among the owner's components, and the list is
    // not deleted here.
    auto* list = new TImageList(&owner);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), list);
}
