#pragma once
// Keyboard shortcuts as menus and actions store them: the virtual-key code
// in the low byte and the modifier bits above it.

#include <QString>
#include <cstdint>

using TShortCut = uint16_t;

constexpr TShortCut scNone = 0;
constexpr TShortCut scCommand = 0x1000;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// The text a menu shows for a shortcut, such as "Ctrl+C", "Shift+Del" or
// "F10": the modifiers in the order Shift, Ctrl, Alt, then the key's name.
// The command-key bit shows nothing; a key without a name gives "".
QString ShortCutToText(TShortCut ShortCut);
