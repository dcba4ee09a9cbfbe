/*
 * Defines the message record, the Windows message numbers and the 16-bit packing helpers that
 * controls use to build and read message parameters. The packing helpers are inverses of each
 * other within each 16-bit half: MAKELPARAM and MAKEWPARAM store two values, and LOWORD, HIWORD
 * and the GET_ helpers read them back. The component library's own notifications take numbers from
 * CM_BASE up, clear of the Windows numbers listed here, which all lie below WM_APP. The other
 * constant groups are plain values or bit flags, read from a message's WParam, LParam or Result.
 */
#pragma once
// Window messages: the record a control's WndProc receives, with Windows'
// message numbers, parameter types and packing helpers, virtual-key codes,
// the MK_ flags of mouse messages and the WM_GETDLGCODE answers.

#include <cstdint>

using UINT = uint32_t;
using WORD = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// A window handle: an opaque value naming a windowed control, never reused.
struct HWND__;
using HWND = HWND__*;

// A handler reads Msg, WParam and LParam and answers in Result; for WM_GETDLGCODE, for example,
// the answer is an OR of the DLGC_ flags. A record built without arguments starts with every field
// at zero.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// Only bits 0 to 15 and 16 to 31 are read, so higher bits of a 64-bit value are ignored:
// 0x00030002 gives LOWORD 2 and HIWORD 3.
constexpr WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
// The signed coordinates of a mouse message's lParam.
constexpr int32_t GET_X_LPARAM(LPARAM lp) { return int16_t(LOWORD(uintptr_t(lp))); }
// The cast through int16_t sign-extends each half: lParam 0x0005FFFE gives x -2 and y 5, so
// negative positions survive the packing.
constexpr int32_t GET_Y_LPARAM(LPARAM lp) { return int16_t(HIWORD(uintptr_t(lp))); }
// The signed wheel rotation in a WM_MOUSEWHEEL's wParam.
constexpr int32_t GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return int16_t(HIWORD(wp)); }
// lo fills bits 0 to 15 and hi fills bits 16 to 31: MAKELONG(2, 3) is 0x00030002.
constexpr uint32_t MAKELONG(WORD lo, WORD hi) { return uint32_t(lo) | (uint32_t(hi) << 16); }
// Each part is cut to 16 bits before packing, and the result is widened from uint32_t without sign
// extension. MAKELPARAM(-2, -1) is therefore the positive value 0xFFFFFFFE, and GET_X_LPARAM and
// GET_Y_LPARAM still recover -2 and -1 because they read only the halves.
constexpr LPARAM MAKELPARAM(int32_t lo, int32_t hi) { return LPARAM(MAKELONG(WORD(lo), WORD(hi))); }
// Packs the same way as MAKELPARAM, so a part outside the 16-bit range keeps only its low 16 bits:
// 0x12345 becomes 0x2345.
constexpr WPARAM MAKEWPARAM(int32_t lo, int32_t hi) { return WPARAM(MAKELONG(WORD(lo), WORD(hi))); }

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// By Windows convention, numbers from WM_USER up are for a control class's own messages and
// numbers from WM_APP up are for the application's.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Messages of the component library, sent by its property setters and
// its focus and keyboard handling.
constexpr UINT CM_BASE = 0xB000;
// Each number is CM_BASE plus an offset, for example CM_ENTER = 0xB000 + 12 = 0xB00C. The offsets
// are neither contiguous nor listed in order (CM_TEXTCHANGED, 18, follows 23), so check a new
// offset against every offset in this list.
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 3;
constexpr UINT CM_COLORCHANGED = CM_BASE + 4;
constexpr UINT CM_FONTCHANGED = CM_BASE + 5;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 6;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENTER = CM_BASE + 12;
constexpr UINT CM_EXIT = CM_BASE + 13;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_DIALOGKEY = CM_BASE + 22;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 23;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 27;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 29;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;

// Answers to WM_GETDLGCODE.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
// These are bit flags that are ORed into Result: arrows and Tab together give 0x0003.
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// DLGC_WANTALLKEYS and DLGC_WANTMESSAGE share the value 0x0004, so testing a Result for one also
// tests it for the other.
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Key and button state in a mouse message's wParam.
constexpr WPARAM MK_LBUTTON = 0x0001;
// These are bit flags ORed together in wParam: the left button pressed with Ctrl held gives
// 0x0009.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// wParam of WM_SIZE.
constexpr WPARAM SIZE_RESTORED = 0;
// These are plain values, not flags, so compare wParam with == rather than testing bits.
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Key data (lParam of key messages): bit 24 extended key, bit 29 Alt held,
// bit 30 the key was down before, bit 31 the key is being released.
constexpr uint32_t KF_EXTENDED_BIT = 1u << 24;
// Test these bits on the low 32 bits of lParam, for example (uint32_t(LParam) & KF_REPEAT_BIT) !=
// 0 for auto-repeat.
constexpr uint32_t KF_ALTDOWN_BIT = 1u << 29;
constexpr uint32_t KF_REPEAT_BIT = 1u << 30;
constexpr uint32_t KF_UP_BIT = 1u << 31;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
constexpr WORD VK_LBUTTON = 0x01;
// Letters and digits have no constants here because each equals its ASCII code ('A' is 0x41, '0'
// is 0x30). Keypad digits are VK_NUMPAD0 + n and function keys are VK_F1 + n - 1, offsets that
// ShortCut.cpp relies on.
constexpr WORD VK_RBUTTON = 0x02;
constexpr WORD VK_CANCEL = 0x03;
constexpr WORD VK_MBUTTON = 0x04;
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_CLEAR = 0x0C;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_SELECT = 0x29;
constexpr WORD VK_PRINT = 0x2A;
constexpr WORD VK_EXECUTE = 0x2B;
constexpr WORD VK_SNAPSHOT = 0x2C;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_HELP = 0x2F;
constexpr WORD VK_LWIN = 0x5B;
constexpr WORD VK_RWIN = 0x5C;
constexpr WORD VK_APPS = 0x5D;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_MULTIPLY = 0x6A;
constexpr WORD VK_ADD = 0x6B;
constexpr WORD VK_SEPARATOR = 0x6C;
constexpr WORD VK_SUBTRACT = 0x6D;
constexpr WORD VK_DECIMAL = 0x6E;
constexpr WORD VK_DIVIDE = 0x6F;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F3 = 0x72;
constexpr WORD VK_F4 = 0x73;
constexpr WORD VK_F5 = 0x74;
constexpr WORD VK_F6 = 0x75;
constexpr WORD VK_F7 = 0x76;
constexpr WORD VK_F8 = 0x77;
constexpr WORD VK_F9 = 0x78;
constexpr WORD VK_F10 = 0x79;
constexpr WORD VK_F11 = 0x7A;
constexpr WORD VK_F12 = 0x7B;
constexpr WORD VK_NUMLOCK = 0x90;
constexpr WORD VK_SCROLL = 0x91;
constexpr WORD VK_LSHIFT = 0xA0;
constexpr WORD VK_RSHIFT = 0xA1;
constexpr WORD VK_LCONTROL = 0xA2;
constexpr WORD VK_RCONTROL = 0xA3;
constexpr WORD VK_LMENU = 0xA4;
constexpr WORD VK_RMENU = 0xA5;
constexpr WORD VK_OEM_1 = 0xBA;      // ;:
constexpr WORD VK_OEM_PLUS = 0xBB;   // =+
constexpr WORD VK_OEM_COMMA = 0xBC;  // ,<
constexpr WORD VK_OEM_MINUS = 0xBD;  // -_
constexpr WORD VK_OEM_PERIOD = 0xBE; // .>
constexpr WORD VK_OEM_2 = 0xBF;      // /?
constexpr WORD VK_OEM_3 = 0xC0;      // `~
constexpr WORD VK_OEM_4 = 0xDB;      // [{
constexpr WORD VK_OEM_5 = 0xDC;      // backslash |
constexpr WORD VK_OEM_6 = 0xDD;      // ]}
constexpr WORD VK_OEM_7 = 0xDE;      // '"
// ShortCut.cpp's key-name table has no name for this code, so a shortcut on this key shows as "".
constexpr WORD VK_OEM_102 = 0xE2;

// System metrics of GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
// These are index numbers passed to GetSystemMetrics, not sizes: SM_CXEDGE is index 45, and the
// edge width itself comes from the call.
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
