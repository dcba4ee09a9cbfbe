#pragma once
// Keyboard shortcuts as menus and actions store them: the virtual-key code
// in the low byte and the modifier bits above it.

#include "platform/wcl/TShiftState.h"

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

// The shortcut a key makes with the Shift, Ctrl and Alt of Shift; scNone
// for a key code above 255. It never carries the command bit.
TShortCut ShortCut(WORD Key, TShiftState Shift);
// The shortcut a text as ShortCutToText writes it stands for ("Ctrl+F",
// "F7"; the modifiers in any order, letters in any case); scNone for a
// text that names no key.
TShortCut TextToShortCut(const QString& Text);
