/*
 * Builds a TShiftState from a key or mouse message, taking any modifier the message lacks from the
 * current keyboard state.
 */
#include "platform/wcl/TShiftState.h"

#include "platform/wcl/WinApi.h"

TShiftState KeyDataToShiftState(LPARAM KeyData)
{
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        s.Include(ssCtrl);
    if (uint32_t(KeyData) & KF_ALTDOWN_BIT)
        s.Include(ssAlt);
    return s;
}

TShiftState KeysToShiftState(WORD Keys)
{
    TShiftState s;
    if (Keys & MK_SHIFT)
        s.Include(ssShift);
    if (Keys & MK_CONTROL)
        s.Include(ssCtrl);
    if (Keys & MK_LBUTTON)
        s.Include(ssLeft);
    if (Keys & MK_RBUTTON)
        s.Include(ssRight);
    if (Keys & MK_MBUTTON)
        s.Include(ssMiddle);
    // MK_ flags carry no Alt bit, so a negative GetKeyState (high bit set, key down) supplies it.
    if (GetKeyState(VK_MENU) < 0)
        s.Include(ssAlt);
    return s;
}
