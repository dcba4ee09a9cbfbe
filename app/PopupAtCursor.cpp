/*
 * Reads the cursor's screen position and pops the menu up there.
 */
#include "app/PopupAtCursor.h"

#include "platform/rtl/Types.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/WinApi.h"

void PopupAtCursor(TPopupMenu* Menu)
{
    TPoint cursor;
    GetCursorPos(cursor);
    Menu->Popup(cursor.X, cursor.Y);
}
