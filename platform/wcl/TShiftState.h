#pragma once
// The shift state of key and mouse events, the mouse buttons, and the
// conversions from the key data and MK_ flags of window messages.

#include "platform/rtl/TSet.h"
#include "platform/wcl/Messages.h"

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift and Ctrl as the keyboard state reports them now (GetKeyState), Alt
// from bit 29 of the key data.
TShiftState KeyDataToShiftState(LPARAM KeyData);
// Shift, Ctrl and the buttons from a mouse message's MK_ flags, Alt from
// the keyboard state.
TShiftState KeysToShiftState(WORD Keys);
