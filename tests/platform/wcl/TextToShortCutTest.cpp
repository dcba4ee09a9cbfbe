/*
 * Checks that TextToShortCut reads back what ShortCutToText writes, in any case and modifier
 * order, and gives 0 for empty, unfinished or unknown text; also checks how ShortCut packs a key
 * with its modifiers.
 */
#include "platform/wcl/ShortCut.h"

#include <gtest/gtest.h>

TEST(TextToShortCut, ReadsWhatShortCutToTextWrites)
{
    struct Case {
        const char* Text;
        TShortCut Expected;
    };
    // The values show the packing: Ctrl+F is 16454, that is 0x4000 for Ctrl plus 'F' (0x46), and
    // ctrl+shift+x adds 0x2000 for Shift to 0x4058.
    const Case cases[] = {
        {"F7", 118},          {"F2", 113},          {"F12", 123},        {"Ctrl+F", 16454},
        {"Ctrl+O", 16463},    {"Ctrl+F3", 16498},   {"Ctrl+A", 16449},   {"Del", 0x2E},
        {"ctrl+shift+x", 0x6058}, {"Alt+Ctrl+Shift+Del", 0xE02E}, {"Shift+Ins", 0x202D},
        {"", 0},              {"Ctrl+", 0},         {"Nope", 0},         {"Ctrl+Nope", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToShortCut(QString::fromUtf8(c.Text)), c.Expected) << c.Text;
    for (TShortCut s : {TShortCut(16454), TShortCut(0x202D), TShortCut(0xE07B), TShortCut(0x4030)})
        EXPECT_EQ(TextToShortCut(ShortCutToText(s)), s) << s;
}

TEST(TextToShortCut, KeysMakeShortcutsWithTheirModifiers)
{
    EXPECT_EQ(ShortCut('F', {ssCtrl}), 16454);
    EXPECT_EQ(ShortCut(VK_DELETE, {ssShift, ssCtrl, ssAlt}), 0xE02E);
    EXPECT_EQ(ShortCut(VK_F10, {}), 121);
    // Mouse buttons and double clicks in the state add nothing.
    EXPECT_EQ(ShortCut(VK_F10, {ssLeft, ssDouble}), 121);
    // A key above one byte gives no shortcut, and a 0x1000 bit that is no modifier does not show
    // in the text.
    EXPECT_EQ(ShortCut(0x100, {}), scNone);
    EXPECT_EQ(ShortCutToText(0x102E), QStringLiteral("Del"));
}
