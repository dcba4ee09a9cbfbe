/*
 * Keeps the last recorded modifier and mouse-button state for later queries, and translates
 * between Qt keys and virtual-key codes both ways. VirtualKeyOf tries keypad keys, then the
 * letter, digit and function-key ranges, then keyTable, then the event's text. QtKeyOf runs the
 * ranges and keyTable in reverse.
 */
#include "platform/wcl/InputState.h"

#include <QKeyEvent>

#include <utility>

namespace {

// Shared by the recording and reading functions below. Both start empty, so reads before the first
// RecordInputState see no modifiers and no buttons.
Qt::KeyboardModifiers gModifiers;
Qt::MouseButtons gButtons;

// Qt keys that are not letters, digits or function keys, with their codes.
// The shifted punctuation keys give the code of their unshifted key, as on
// a US keyboard.
const std::pair<int, WORD> keyTable[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU}, {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN}, {Qt::Key_Select, VK_SELECT}, {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Execute, VK_EXECUTE}, {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP}, {Qt::Key_Meta, VK_LWIN}, {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN}, {Qt::Key_Menu, VK_APPS}, {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS}, {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2}, {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};

// Keys of the numeric keypad.
const std::pair<int, WORD> keypadTable[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD}, {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
};

} // namespace

void RecordInputState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    gModifiers = Modifiers;
    gButtons = Buttons;
}

Qt::KeyboardModifiers RecordedModifiers()
{
    return gModifiers;
}

Qt::MouseButtons RecordedButtons()
{
    return gButtons;
}

WORD VirtualKeyOf(const QKeyEvent* Event)
{
    int key = Event->key();
    // Keypad keys come first because Qt reports them with the same key as their main-keyboard
    // twins. Key_Asterisk is VK_MULTIPLY on the keypad but '8' otherwise, and keypad Key_5 gives
    // VK_NUMPAD0 + 5.
    if (Event->modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return WORD(VK_NUMPAD0 + (key - Qt::Key_0));
        for (const auto& [qt, vk] : keypadTable)
            if (qt == key)
                return vk;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return WORD('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return WORD('0' + (key - Qt::Key_0));
    // Function keys run in one range: Key_F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return WORD(VK_F1 + (key - Qt::Key_F1));
    for (const auto& [qt, vk] : keyTable)
        if (qt == key)
            return vk;
    // A letter of another layout: take the letter's upper-case Latin code.
    const QString text = Event->text();
    // Only a single character that upper-cases to a Latin letter or an ASCII digit counts. Longer
    // texts and characters of other scripts give 0.
    if (text.size() == 1) {
        char16_t c = QChar(text[0]).toUpper().unicode();
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return WORD(c);
    }
    return 0;
}

bool IsExtendedKey(const QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Left: case Qt::Key_Up:
    case Qt::Key_Right: case Qt::Key_Down: case Qt::Key_NumLock: case Qt::Key_Print:
    case Qt::Key_AltGr: case Qt::Key_Menu: case Qt::Key_Super_L: case Qt::Key_Super_R:
        return true;
    // Enter and slash are extended only on the keypad; on the main keyboard they are not.
    case Qt::Key_Enter:
    case Qt::Key_Slash:
        return (Event->modifiers() & Qt::KeypadModifier) != 0;
    default:
        return false;
    }
}

Qt::Key QtKeyOf(WORD VirtualKey)
{
    if (VirtualKey >= 'A' && VirtualKey <= 'Z')
        return Qt::Key(Qt::Key_A + (VirtualKey - 'A'));
    if (VirtualKey >= '0' && VirtualKey <= '9')
        return Qt::Key(Qt::Key_0 + (VirtualKey - '0'));
    // VK_F1 + 23 is the 24th function key, matching Key_F24 above.
    if (VirtualKey >= VK_F1 && VirtualKey <= VK_F1 + 23)
        return Qt::Key(Qt::Key_F1 + (VirtualKey - VK_F1));
    // The first table entry with the code wins, so VK_TAB gives Key_Tab rather than Key_Backtab,
    // and VK_OEM_1 gives Key_Semicolon. keypadTable is not searched here, so keypad codes have no
    // reverse translation.
    for (const auto& [qt, vk] : keyTable)
        if (vk == VirtualKey)
            return Qt::Key(qt);
    return Qt::Key_unknown;
}
