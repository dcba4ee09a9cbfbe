/*
 * Provides a few window-system calls on top of Qt. Handles resolve through
 * TWinControl::FindControl. Messages are either queued as Qt events on the control's widget or
 * performed at once. Key state comes from the recorded modifiers and mouse buttons, and system
 * metrics are fixed numbers except the screen size.
 */
#include "platform/wcl/WinApi.h"

#include "platform/wcl/InputState.h"
#include "platform/wcl/TControlBridge.h"
#include "platform/wcl/TWinControl.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Fails for an unknown handle or a control without a widget. The heap event is queued, and Qt owns
// and delivers it later.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TWinControl* control = TWinControl::FindControl(Wnd);
    if (!control || !control->Widget())
        return false;
    QCoreApplication::postEvent(control->Widget(), new TPostedMessageEvent(TMessage{Msg, WParam, LParam, 0}));
    return true;
}

// Runs the message synchronously; an unknown handle gives 0.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TWinControl* control = TWinControl::FindControl(Wnd);
    return control ? control->Perform(Msg, WParam, LParam) : 0;
}

int16_t GetKeyState(int VirtKey)
{
    const Qt::KeyboardModifiers mods = RecordedModifiers();
    const Qt::MouseButtons buttons = RecordedButtons();
    bool down = false;
    switch (VirtKey) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: down = mods & Qt::ShiftModifier; break;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: down = mods & Qt::ControlModifier; break;
    case VK_MENU: case VK_LMENU: case VK_RMENU: down = mods & Qt::AltModifier; break;
    case VK_LWIN: case VK_RWIN: down = mods & Qt::MetaModifier; break;
    case VK_LBUTTON: down = buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = buttons & Qt::MiddleButton; break;
    default: break;
    }
    // Only the high "down" bit is ever set. Unlisted keys always read as up.
    return down ? int16_t(-32768) : int16_t(0);
}

bool GetCursorPos(TPoint& Point)
{
    QPoint p = QCursor::pos();
    Point = TPoint(p.x(), p.y());
    return true;
}

bool GetWindowRect(HWND Wnd, TRect& Rect)
{
    TWinControl* control = TWinControl::FindControl(Wnd);
    QWidget* w = control ? control->Widget() : nullptr;
    if (!w)
        return false;
    // Windows report their frame including decoration; child widgets report their on-screen
    // rectangle. Right and bottom are x + width and y + height.
    QRect r = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    Rect = TRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    return true;
}

int GetSystemMetrics(int Index)
{
    switch (Index) {
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen, the size reads 0.
        if (!screen)
            return 0;
        return Index == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    }
    default: return 0;
    }
}

HWND GetFocus()
{
    // Null when nothing has focus or when the focused widget maps to no windowed control.
    auto* control = dynamic_cast<TWinControl*>(TControl::FromWidget(QApplication::focusWidget()));
    return control ? control->Handle() : nullptr;
}
