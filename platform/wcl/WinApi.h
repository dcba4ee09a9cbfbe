#pragma once
// The Windows functions the program calls, on this layer: messages to
// windowed controls by handle, the keyboard state, the cursor position,
// window rectangles, system metrics and the tick count.

#include "platform/rtl/Types.h"
#include "platform/wcl/Messages.h"
#include "platform/wcl/TickCount.h"

// Queues the message for the control the handle names; it arrives through
// WndProc after the events queued before it. False for an unknown handle.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Delivers the message at once and returns its result (0 for an unknown
// handle).
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
inline bool PostMessageW(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) { return PostMessage(Wnd, Msg, WParam, LParam); }
inline LRESULT SendMessageW(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) { return SendMessage(Wnd, Msg, WParam, LParam); }

// The state of a key or mouse button as of the input being handled: the
// high bit (a negative result) while it is down. Knows the modifier keys
// (VK_SHIFT, VK_CONTROL, VK_MENU and their left/right forms) and the mouse
// buttons.
int16_t GetKeyState(int VirtKey);
// The mouse cursor's position on the screen.
bool GetCursorPos(TPoint& Point);
// The window's outer rectangle in screen coordinates; false for an unknown
// handle.
bool GetWindowRect(HWND Wnd, TRect& Rect);
// Metrics at 96 dots per inch: SM_CXEDGE and SM_CYEDGE are 2, SM_CXBORDER
// and SM_CYBORDER 1, the scroll bar sizes 17, the icons 32 and 16; the
// screen size is the primary screen's.
int GetSystemMetrics(int Index);
// The handle of the control with the keyboard focus, nullptr when none.
HWND GetFocus();
