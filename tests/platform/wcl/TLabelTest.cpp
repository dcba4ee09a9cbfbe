/*
 * Tests TLabel's sizing and painting on the form that TWclTest supplies. The fixture places a
 * label at left 100, top 20, 65 by 17. extent() measures a text on a fresh canvas that carries a
 * copy of the label's current font, so each expected size follows whatever font the test has just
 * set. The cases cover the defaults, auto-sizing to the caption, following font changes, keeping
 * the right edge when right-aligned, switching auto-size off and on, text and background colours
 * with transparency, and whether the text fits in boxes of set heights.
 */
#include "support/WclTest.h"
#include "support/WholeText.h"

#include "platform/wcl/QtColor.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TLabel.h"

#include <QImage>

namespace {

class Label : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        L = new TLabel(Form);
        // Left 100 plus width 65 puts the right edge at 165, the value the right-alignment test
        // expects to stay fixed.
        L->SetBounds(100, 20, 65, 17);
        L->SetParent(Form);
    }
    // The size of a text in the label's font.
    TSize extent(const QString& text)
    {
        TCanvas canvas;
        // The canvas is new on each call and takes a copy of the font, so a later change such as
        // SetHeight(-20) shows in the next measurement.
        canvas.Font()->Assign(L->Font());
        return canvas.TextExtent(text);
    }
    TLabel* L = nullptr;
};

} // namespace

TEST_F(Label, StartsSixtyFiveByNineteenWithAutoSize)
{
    // A label with no owner and no parent shows the values it starts with before any caption is
    // set.
    TLabel l(nullptr);
    EXPECT_EQ(l.Width(), 65);
    EXPECT_EQ(l.Height(), 17);
    EXPECT_TRUE(l.AutoSize());
    EXPECT_EQ(l.Alignment(), taLeftJustify);
    EXPECT_FALSE(l.Transparent());
}

TEST_F(Label, TakesTheSizeOfItsCaption)
{
    struct Case {
        const char* Caption;
        const char* Measured;
    };
    // An empty caption measures as a blank; "&" marks, it is not drawn.
    const Case cases[] = {{"Find:", "Find:"}, {"A much longer caption", "A much longer caption"}, {"", " "}, {"&Next", "Next"}};
    // Each case's expected size is the extent of Measured, not of Caption, so "" is compared with
    // a blank and "&Next" with "Next".
    for (const Case& c : cases) {
        L->SetCaption(QStringLiteral("x")); // a change, so every case measures
        L->SetCaption(QString::fromUtf8(c.Caption));
        TSize size = extent(QString::fromUtf8(c.Measured));
        EXPECT_EQ(L->Width(), size.cx) << c.Caption;
        EXPECT_EQ(L->Height(), size.cy) << c.Caption;
        // With left justification, auto-sizing changes only the width and height, so the left edge
        // stays at the fixture's 100.
        EXPECT_EQ(L->Left(), 100);
    }
    // The last case is "&Next", so the label ends with a nonzero width.
    EXPECT_GT(L->Width(), 0);
}

TEST_F(Label, FollowsItsFontAndKeepsAWidthSetAfterTheCaption)
{
    L->SetCaption(QStringLiteral("Find:"));
    int32_t narrow = L->Width();
    // Only the font changes here, not the caption, so the label must resize because of the font
    // alone.
    L->Font()->SetHeight(-20);
    EXPECT_EQ(L->Width(), extent(QStringLiteral("Find:")).cx);
    EXPECT_GT(L->Width(), narrow);
    EXPECT_EQ(L->Height(), extent(QStringLiteral("Find:")).cy);
    // A width set afterwards stays until the caption changes.
    L->SetWidth(200);
    EXPECT_EQ(L->Width(), 200);
    // A new caption measures again and drops the width of 200 set by hand.
    L->SetCaption(QStringLiteral("Found"));
    EXPECT_EQ(L->Width(), extent(QStringLiteral("Found")).cx);
}

TEST_F(Label, ARightAlignedLabelKeepsItsRightEdge)
{
    L->SetAlignment(taRightJustify);
    // When right-justified, the label grows to the left: Left + Width stays 165 for both the short
    // and the longer caption.
    L->SetCaption(QStringLiteral("Status"));
    EXPECT_EQ(L->Left() + L->Width(), 165);
    L->SetCaption(QStringLiteral("A longer status"));
    EXPECT_EQ(L->Left() + L->Width(), 165);
    EXPECT_EQ(L->Width(), extent(QStringLiteral("A longer status")).cx);
}

TEST_F(Label, WithoutAutoSizeTheSizeStays)
{
    // With auto-size off, the caption is too wide for the box, but the box stays at the fixture's
    // 65 by 17.
    L->SetAutoSize(false);
    L->SetCaption(QStringLiteral("A caption much wider than the label"));
    EXPECT_EQ(L->Width(), 65);
    EXPECT_EQ(L->Height(), 17);
    // Switching it on sizes at once.
    L->SetAutoSize(true);
    EXPECT_EQ(L->Width(), extent(QStringLiteral("A caption much wider than the label")).cx);
}

TEST_F(Label, PaintsItsTextOnItsColour)
{
    // Auto-size off keeps the 65 by 17 box, so with the narrow caption "IIII" the pixel at (60,
    // 15) lies past the text and shows the label's colour.
    L->SetAutoSize(false);
    L->SetColor(clYellow);
    L->Font()->SetColor(clBlue);
    L->SetCaption(QStringLiteral("IIII"));
    QImage shown = GrabWindow(L);
    QRgb yellow = ToQColor(clYellow).rgb();
    int blueish = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qBlue(shown.pixel(x, y)) > 150 && qRed(shown.pixel(x, y)) < 100)
                ++blueish;
    EXPECT_GT(blueish, 4);
    EXPECT_EQ(shown.pixel(60, 15), yellow);
    // A transparent label shows the colour behind it.
    L->SetTransparent(true);
    EXPECT_EQ(GrabWindow(L).pixel(60, 15), ToQColor(Form->Color()).rgb());
}

TEST_F(Label, ABoxAsHighAsTheFormsGiveShowsTheTextWhole)
{
    // The forms give a label the cell of its font on the original platform:
    // 13 rows at a character height of 11, 16 at 13, 19 at 16, 35 at 29.
    struct Case {
        const char* Name;
        int32_t Height;
        TFontStyles Style;
        int32_t Box;
    };
    const Case cases[] = {{"Tahoma", -11, {}, 13},       {"Tahoma", -16, {}, 19},
                          {"Tahoma", -29, {fsBold}, 35}, {"MS Sans Serif", -11, {}, 13},
                          {"MS Sans Serif", -13, {fsBold}, 16}};
    L->SetAutoSize(false);
    // The caption mixes letters with descenders and an underscore, which reach the bottom of the
    // font's cell.
    L->SetCaption(QStringLiteral("Copy From: gjpqy_ big5000 file_00659.mp3"));
    for (const Case& c : cases) {
        L->Font()->SetName(QString::fromLatin1(c.Name));
        L->Font()->SetHeight(c.Height);
        L->Font()->SetStyle(c.Style);
        // With auto-size off, each case keeps the box exactly at the height in the table, 390
        // pixels wide.
        L->SetBounds(0, 0, 390, c.Box);
        EXPECT_TRUE(ShowsTextWhole(L)) << c.Name << " " << c.Height;
    }
}
