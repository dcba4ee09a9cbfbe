/*
 * Checks ShortCutToText against a table of shortcut values and their menu texts, with the
 * modifiers named Shift, Ctrl, Alt before the key.
 */
#include "platform/wcl/Messages.h"
#include "platform/wcl/ShortCut.h"

#include <gtest/gtest.h>

TEST(ShortCutToText, NamesKeysAndModifiersInTheMenusOrder)
{
    struct Case {
        TShortCut ShortCut;
        const char* Text;
    };
    const Case cases[] = {
        {TShortCut('C' | scCtrl), "Ctrl+C"},
        {TShortCut('5'), "5"},
        {TShortCut(VK_F10), "F10"},
        {TShortCut(VK_F1 + 11), "F12"},
        {TShortCut(VK_DELETE), "Del"},
        // The command-key bit is not shown.
        {TShortCut(VK_DELETE | scCommand), "Del"},
        {TShortCut(VK_INSERT | scShift), "Shift+Ins"},
        {TShortCut(VK_BACK), "BkSp"},
        {TShortCut(VK_RETURN | scAlt), "Alt+Enter"},
        {TShortCut(VK_ESCAPE), "Esc"},
        {TShortCut(VK_SPACE), "Space"},
        {TShortCut(VK_PRIOR), "PgUp"},
        {TShortCut(VK_NEXT), "PgDn"},
        {TShortCut(VK_DOWN), "Down"},
        {TShortCut(VK_NUMPAD0 + 7), "7"},
        {TShortCut(VK_OEM_PERIOD | scCtrl), "Ctrl+."},
        {TShortCut('A' | scShift | scCtrl | scAlt), "Shift+Ctrl+Alt+A"},
        {scNone, ""},
        // A key without a name shows nothing, modifiers included.
        {TShortCut(VK_SHIFT | scCtrl), ""},
    };
    // The failure message shows the shortcut's value in hex.
    for (const Case& c : cases)
        EXPECT_EQ(ShortCutToText(c.ShortCut), QString::fromUtf8(c.Text)) << "shortcut 0x" << std::hex << c.ShortCut;
}
