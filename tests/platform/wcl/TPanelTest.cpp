/*
 * Tests TPanel's defaults, bevel drawing, the client area left to aligned children, its
 * background, and where its caption is drawn. The fixture places a 120 by 60 panel at (10, 10) on
 * the form. rgb() turns a TColor into the pixel value a grab shows, so the expected colours are
 * compared as raw pixels.
 */
#include "support/WclTest.h"

#include "platform/wcl/QtColor.h"
#include "platform/wcl/TPanel.h"

#include <QImage>

namespace {

class Panel : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        P = new TPanel(Form);
        P->SetBounds(10, 10, 120, 60);
        P->SetParent(Form);
    }
    QRgb rgb(TColor c) const { return ToQColor(c).rgb(); }
    TPanel* P = nullptr;
};

} // namespace

TEST_F(Panel, StartsRaisedWithACentredCaption)
{
    TPanel p(nullptr);
    EXPECT_EQ(p.Width(), 185);
    EXPECT_EQ(p.Height(), 41);
    EXPECT_EQ(p.BevelOuter(), bvRaised);
    EXPECT_EQ(p.BevelInner(), bvNone);
    EXPECT_EQ(p.Alignment(), taCenter);
    EXPECT_EQ(p.Color(), clBtnFace);
    EXPECT_TRUE(p.ParentBackground());
}

TEST_F(Panel, DrawsItsBevels)
{
    struct Case {
        TBevelCut Outer, Inner;
        TColor TopLeft, BottomRight, SecondTopLeft, SecondBottomRight;
    };
    // Each case gives the colour of the outer ring, at column 0 / row 0 and at column 119 / row
    // 59, and of the second ring at columns 1 and 118.
    const Case cases[] = {
        {bvRaised, bvNone, clBtnHighlight, clBtnShadow, clBtnFace, clBtnFace},
        {bvLowered, bvNone, clBtnShadow, clBtnHighlight, clBtnFace, clBtnFace},
        {bvRaised, bvLowered, clBtnHighlight, clBtnShadow, clBtnShadow, clBtnHighlight},
        {bvNone, bvNone, clBtnFace, clBtnFace, clBtnFace, clBtnFace},
    };
    for (const Case& c : cases) {
        P->SetBevelOuter(c.Outer);
        P->SetBevelInner(c.Inner);
        QImage shown = GrabWindow(P);
        EXPECT_EQ(shown.pixel(0, 30), rgb(c.TopLeft)) << c.Outer << "/" << c.Inner;
        EXPECT_EQ(shown.pixel(60, 0), rgb(c.TopLeft));
        EXPECT_EQ(shown.pixel(119, 30), rgb(c.BottomRight));
        EXPECT_EQ(shown.pixel(60, 59), rgb(c.BottomRight));
        EXPECT_EQ(shown.pixel(1, 30), rgb(c.SecondTopLeft));
        EXPECT_EQ(shown.pixel(118, 30), rgb(c.SecondBottomRight));
        // Column 5 lies inside both bevels and always shows the face colour.
        EXPECT_EQ(shown.pixel(5, 30), rgb(clBtnFace));
    }
}

TEST_F(Panel, AlignedChildrenStayInsideTheBevels)
{
    auto* child = new TPanel(Form);
    child->SetParent(P);
    child->SetAlign(alClient);
    // Each bevel takes one pixel per side: one bevel leaves (1, 1, 119, 59) of the 120 by 60
    // panel, two leave (2, 2, 118, 58), none leaves all of it.
    EXPECT_EQ(child->BoundsRect(), Rect(1, 1, 119, 59));
    P->SetBevelInner(bvLowered);
    EXPECT_EQ(child->BoundsRect(), Rect(2, 2, 118, 58));
    P->SetBevelOuter(bvNone);
    P->SetBevelInner(bvNone);
    EXPECT_EQ(child->BoundsRect(), Rect(0, 0, 120, 60));
}

TEST_F(Panel, ShowsItsParentsColourUnlessToldOtherwise)
{
    P->SetColor(clRed);
    // While ParentBackground is on, the panel's own red is not painted, and the form's colour
    // shows.
    EXPECT_EQ(GrabWindow(P).pixel(50, 30), rgb(Form->Color()));
    P->SetParentBackground(false);
    // Invalidate makes the panel repaint so the grab shows red.
    P->Invalidate();
    EXPECT_EQ(GrabWindow(P).pixel(50, 30), rgb(clRed));
}

TEST_F(Panel, DrawsItsCaptionAtItsAlignment)
{
    P->Font()->SetColor(clBlack);
    auto ink = [&] {
        QImage shown = GrabWindow(P);
        int left = INT32_MAX, right = -1, top = INT32_MAX, bottom = -1;
        // The scan skips two pixels at each edge so the bevels don't count as ink; any pixel
        // darker than gray 80 counts.
        for (int y = 2; y < 58; ++y)
            for (int x = 2; x < 118; ++x)
                if (qGray(shown.pixel(x, y)) < 80) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    P->SetCaption(QStringLiteral("Mid"));
    QRect centred = ink();
    ASSERT_TRUE(centred.isValid());
    // The centre of a 120 by 60 panel is (60, 30), give or take 3 pixels.
    EXPECT_NEAR(centred.center().x(), 60, 3);
    EXPECT_NEAR(centred.center().y(), 30, 3);
    P->SetAlignment(taLeftJustify);
    EXPECT_LT(ink().left(), 6);
    P->SetAlignment(taRightJustify);
    EXPECT_GT(ink().right(), 112);
}
