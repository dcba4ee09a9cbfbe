/*
 * Tests the font object without any window: its defaults, the conversion between pixel height and
 * point size at a given pixels-per-inch, copying with Assign, and change notification.
 */
#include "platform/rtl/Exception.h"
#include "platform/wcl/TBrush.h"
#include "platform/wcl/TFont.h"

#include <gtest/gtest.h>

TEST(TFont, DefaultsAreEightPointTahomaInTheWindowTextColour)
{
    TFont font;
    EXPECT_EQ(font.Name(), u"Tahoma");
    // A negative Height is the character height in pixels. At 96 ppi, -11 gives 11 × 72 / 96 =
    // 8.25, which rounds to size 8.
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_TRUE(font.Style().Empty());
    EXPECT_EQ(font.PixelsPerInch(), 96);
}

TEST(TFont, SizeIsCharacterHeightInPoints)
{
    // Size is |Height| × 72 / ppi rounded to the nearest point. For example, -13 at 96 gives 9.75
    // → 10, -29 gives 21.75 → 22, and -13 at 120 gives 7.8 → 8.
    const struct {
        int32_t ppi;
        int32_t height;
        int32_t size;
    } byHeight[] = {{96, -11, 8}, {96, -13, 10}, {96, -16, 12}, {96, -29, 22}, {96, -12, 9}, {120, -13, 8},
                    {144, -16, 8}};
    for (const auto& c : byHeight) {
        TFont font;
        font.SetPixelsPerInch(c.ppi);
        font.SetHeight(c.height);
        EXPECT_EQ(font.Size(), c.size) << c.ppi << " " << c.height;
    }
    // In the other direction, Height is -(Size × ppi / 72) rounded. For example, 8 at 96 gives
    // 10.67 → -11, 10 at 96 gives 13.33 → -13, and 10 at 144 gives exactly -20.
    const struct {
        int32_t ppi;
        int32_t size;
        int32_t height;
    } bySize[] = {{96, 8, -11}, {96, 10, -13}, {96, 12, -16}, {96, 9, -12}, {120, 8, -13}, {144, 10, -20}};
    for (const auto& c : bySize) {
        TFont font;
        font.SetPixelsPerInch(c.ppi);
        font.SetSize(c.size);
        EXPECT_EQ(font.Height(), c.height) << c.ppi << " " << c.size;
    }
    TFont font;
    // A zero pixels-per-inch is rejected, since it would make the conversion divide by zero.
    EXPECT_THROW(font.SetPixelsPerInch(0), EArgumentOutOfRangeException);
}

TEST(TFont, AssignCopiesEverythingAndReportsOnce)
{
    TFont source;
    source.SetName(QStringLiteral("MS Sans Serif"));
    source.SetHeight(-13);
    source.SetColor(clRed);
    source.SetStyle({fsBold, fsUnderline});
    TFont font;
    int changes = 0;
    TObject* sender = nullptr;
    font.OnChange = [&](TObject* s) {
        ++changes;
        sender = s;
    };
    // Assign changes name, height, colour and style but fires OnChange once, with the target font
    // as sender.
    font.Assign(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, &font);
    EXPECT_EQ(font.Name(), u"MS Sans Serif");
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Color(), clRed);
    EXPECT_EQ(font.Style(), TFontStyles({fsBold, fsUnderline}));
    EXPECT_TRUE(font.SameFace(source));

    // Assign keeps the target's own ppi and carries over the point size. The source's -13 at 96
    // ppi is size 10, which at 144 ppi is height -20.
    TFont scaled;
    scaled.SetPixelsPerInch(144);
    scaled.Assign(&source);
    EXPECT_EQ(scaled.Size(), source.Size());
    EXPECT_EQ(scaled.Height(), -20);

    TBrush brush;
    // Assigning from an object that is not a font throws EConvertError.
    EXPECT_THROW(font.Assign(&brush), EConvertError);
}

TEST(TFont, EverySetterReports)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetName(QStringLiteral("Arial"));
    font.SetHeight(-20);
    font.SetSize(9);
    font.SetColor(clBlue);
    font.SetStyle({fsItalic});
    // Each of the five setters fires OnChange once, including SetSize after SetHeight.
    EXPECT_EQ(changes, 5);
}
