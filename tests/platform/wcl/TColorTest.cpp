/*
 * Checks the colour values: plain colours pack red in the low byte as 0x00BBGGRR, and the system
 * colours shown carry 0xFF in the high byte with an index below it, which ColorToRGB and ToQColor
 * resolve through the application palette. SystemColors gives each palette role a distinct colour,
 * so each system colour can be traced to one role, and TearDown restores the saved palette.
 */
#include "platform/wcl/QtColor.h"
#include "platform/wcl/TColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(TColor, ValuesAreBlueGreenRed)
{
    // RGB(0x12, 0x34, 0x56) puts 0x12 in the low byte and gives 0x563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(clRed, RGB(255, 0, 0));
    EXPECT_EQ(clBlue, RGB(0, 0, 255));
    EXPECT_EQ(clAqua, 0xFFFF00);
    EXPECT_EQ(GetRValue(0x563412), 0x12);
    EXPECT_EQ(GetGValue(0x563412), 0x34);
    EXPECT_EQ(GetBValue(0x563412), 0x56);
    EXPECT_EQ(uint32_t(clWindow), 0xFF000005u);
    EXPECT_EQ(uint32_t(clHighlight), 0xFF00000Du);
    EXPECT_EQ(uint32_t(clBtnFace), 0xFF00000Fu);
    EXPECT_EQ(uint32_t(clInfoBk), 0xFF000018u);
    EXPECT_TRUE(IsSystemColor(clWindowFrame));
    EXPECT_FALSE(IsSystemColor(clNone));
    EXPECT_FALSE(IsSystemColor(clWhite));
}

class SystemColors : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = QGuiApplication::palette();
        QPalette palette = FSaved;
        // Shades run 10, 17 and so on up to 94 over the 13 roles, so green 255 - shade and blue
        // shade * 2 stay within 0 to 255 and no two roles match.
        int shade = 10;
        for (QPalette::ColorRole role :
             {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText, QPalette::Button,
              QPalette::ButtonText, QPalette::Dark, QPalette::Light, QPalette::ToolTipBase,
              QPalette::ToolTipText, QPalette::Window, QPalette::WindowText, QPalette::Link}) {
            palette.setColor(QPalette::Active, role, QColor(shade, 255 - shade, shade * 2));
            shade += 7;
        }
        // clGrayText is read from the disabled group, so it gets a value of its own.
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(1, 2, 3));
        QGuiApplication::setPalette(palette);
    }
    void TearDown() override { QGuiApplication::setPalette(FSaved); }

    QPalette FSaved;
};

TEST_F(SystemColors, MapToThePalettesMatchingRoles)
{
    const QPalette palette = QGuiApplication::palette();
    // clBtnShadow and clWindowFrame both map to the Dark role.
    const struct {
        TColor color;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } cases[] = {
        {clWindow, QPalette::Active, QPalette::Base},
        {clWindowText, QPalette::Active, QPalette::Text},
        {clHighlight, QPalette::Active, QPalette::Highlight},
        {clHighlightText, QPalette::Active, QPalette::HighlightedText},
        {clBtnFace, QPalette::Active, QPalette::Button},
        {clBtnText, QPalette::Active, QPalette::ButtonText},
        {clBtnShadow, QPalette::Active, QPalette::Dark},
        {clBtnHighlight, QPalette::Active, QPalette::Light},
        {clWindowFrame, QPalette::Active, QPalette::Dark},
        {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
        {clInfoText, QPalette::Active, QPalette::ToolTipText},
        {clMenu, QPalette::Active, QPalette::Window},
        {clMenuText, QPalette::Active, QPalette::WindowText},
        {clHotLight, QPalette::Active, QPalette::Link},
        {clGrayText, QPalette::Disabled, QPalette::Text},
    };
    for (const auto& c : cases) {
        const QColor expected = palette.color(c.group, c.role);
        const TColor rgb = ColorToRGB(c.color);
        EXPECT_EQ(rgb, RGB(uint8_t(expected.red()), uint8_t(expected.green()), uint8_t(expected.blue())))
            << std::hex << uint32_t(c.color);
        EXPECT_EQ(ToQColor(c.color), expected) << std::hex << uint32_t(c.color);
    }
}

TEST_F(SystemColors, PlainColoursPassUnchangedAndUnknownCodesAreBlack)
{
    for (TColor c : {clBlack, clWhite, clRed, TColor(0xE0FFFF), TColor(0xFF7F80)})
        EXPECT_EQ(ColorToRGB(c), c);
    // Indices 0x19 and 0xFF in the system form resolve to black.
    EXPECT_EQ(ColorToRGB(TColor(0xFF000019)), clBlack);
    EXPECT_EQ(ColorToRGB(TColor(0xFF0000FF)), clBlack);
    // clNone becomes a fully transparent QColor.
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);
    EXPECT_EQ(FromQColor(QColor(0x11, 0x22, 0x33)), RGB(0x11, 0x22, 0x33));
}
