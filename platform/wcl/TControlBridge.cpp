/*
 * Turns the Qt events of a control's widget into window messages and delivers them to the
 * control's WndProc, through an event filter installed on the widget. Deliver pushes a per-thread
 * frame for each message, so that DefaultReached, reached when the message gets to the control's
 * DefaultHandler, can run the widget's own Qt handling at once, or only record it when
 * FDeferNative is set and the caller decides once all messages of the event are seen. A key press
 * becomes WM_KEYDOWN plus one WM_CHAR per typed character, and Qt then gets only what the handlers
 * let through. Posted messages arrive as TPostedMessageEvent, and while the control or any parent
 * is being destroyed its input events are swallowed.
 */
#include "platform/wcl/TControlBridge.h"

#include "platform/wcl/InputState.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TControl.h"
#include "platform/wcl/TWinControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

// Counts the deliveries in progress on all bridges; Deliver raises it around each WndProc call.
int TControlBridge::gDepth = 0;

QEvent::Type TPostedMessageEvent::EventType()
{
    // The function-local static registers the type on the first call only, so every posted message
    // event shares one type.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

namespace {

// Left button with Shift held gives MK_LBUTTON | MK_SHIFT; Alt and any other button add no flag.
WPARAM mkFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Key data of a key message: repeat count, scan code, extended bit, Alt
// (context) bit, previous state and transition.
LPARAM keyData(const QKeyEvent* e, bool altDown, bool wasDown, bool released)
{
    // Repeat count in the low 16 bits, never below 1; the scan code's low byte goes in bits 16 to
    // 23.
    uint32_t data = uint32_t(std::max(1, e->count())) & 0xFFFF;
    data |= (e->nativeScanCode() & 0xFF) << 16;
    if (IsExtendedKey(e))
        data |= KF_EXTENDED_BIT;
    if (altDown)
        data |= KF_ALTDOWN_BIT;
    if (wasDown)
        data |= KF_REPEAT_BIT;
    if (released)
        data |= KF_UP_BIT;
    return LPARAM(data);
}

// A frame per message being delivered: whether its DefaultHandler ran, and
// whether the Qt event's own handling waits until the caller has seen all
// messages of the event.
struct DeliveryFrame {
    TMessage* Message;
    QEvent* Source;
    bool Defer;
    bool Reached;
    DeliveryFrame* Previous;
};

// Nested deliveries on one thread form a chain through Previous, with the innermost on top.
thread_local DeliveryFrame* gFrame = nullptr;

// The message of a Qt event that carries no parameters.
UINT SimpleMessageOf(QEvent::Type type)
{
    switch (type) {
    case QEvent::Enter: return CM_MOUSEENTER;
    case QEvent::Leave: return CM_MOUSELEAVE;
    case QEvent::FocusIn: return WM_SETFOCUS;
    case QEvent::FocusOut: return WM_KILLFOCUS;
    // Translate calls this only for the five types it lists, so only Paint reaches the default.
    default: return WM_PAINT;
    }
}

} // namespace

TControlBridge::TControlBridge(TControl* Control, QWidget* Widget) : QObject(Widget), FControl(Control), FWidget(Widget)
{
    // As the widget's Qt child the bridge is deleted with the widget, and the filter sees each
    // event before the widget's own handler.
    Widget->installEventFilter(this);
}

TControlBridge::~TControlBridge()
{
    // Tells the control its widget is gone, unless FControl has been cleared first.
    if (FControl)
        FControl->WidgetDestroyed();
}

void TControlBridge::DefaultReached(TMessage& Message)
{
    // Matched by the message's address, so an inner delivery of another message does not claim an
    // outer frame; without a source event, or with Defer set, only Reached is recorded.
    for (DeliveryFrame* f = gFrame; f; f = f->Previous) {
        if (f->Message != &Message)
            continue;
        f->Reached = true;
        if (!f->Defer && f->Source)
            Native(f->Source);
        return;
    }
}

bool TControlBridge::Native(QEvent* Event)
{
    // Calling event() directly skips the event filters, so the bridge does not see the event a
    // second time.
    return static_cast<QObject*>(FWidget)->event(Event);
}

bool TControlBridge::Deliver(TMessage& Message, QEvent* Source)
{
    // Defer is taken from FDeferNative now; the frame must be on the chain before WndProc so
    // DefaultReached can find it.
    DeliveryFrame frame{&Message, Source, FDeferNative, false, gFrame};
    gFrame = &frame;
    TControl* control = FControl;
    QEvent* previousEvent = control->FCurrentEvent;
    control->FCurrentEvent = Source;
    ++gDepth;
    try {
        control->WndProc(Message);
    } catch (...) {
        // No exception may leave the Qt event; the last argument marks an exception raised while
        // painting.
        Application->HandleException(control, std::current_exception(), Source && Source->type() == QEvent::Paint);
    }
    --gDepth;
    gFrame = frame.Previous;
    // Tells the caller whether this message reached DefaultHandler.
    FNativeReached = frame.Reached;
    // A null FControl means the control went during delivery; it is not touched again and false
    // tells the caller to stop.
    if (!FControl)
        return false;
    control->FCurrentEvent = previousEvent;
    return true;
}

bool TControlBridge::Blocked() const
{
    // Any ancestor being destroyed blocks the control as well.
    for (const TControl* c = FControl; c; c = c->Parent())
        if (c->ComponentState().Contains(csDestroying))
            return true;
    return false;
}

bool TControlBridge::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != FWidget || !FControl)
        return false;
    if (Event->type() == TPostedMessageEvent::EventType()) {
        // A posted message for a dying control is dropped, yet still consumed so the widget never
        // sees the custom type.
        if (Blocked())
            return true;
        TMessage message = static_cast<TPostedMessageEvent*>(Event)->FMessage;
        Deliver(message, nullptr);
        return true;
    }
    // Only input, focus, hover and tooltip events are swallowed; the rest, such as paint or
    // resize, go to Qt untranslated.
    if (Blocked()) {
        switch (Event->type()) {
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick: case QEvent::MouseMove:
        case QEvent::Wheel: case QEvent::FocusIn: case QEvent::FocusOut: case QEvent::Enter:
        case QEvent::Leave: case QEvent::ToolTip:
            return true;
        default:
            return false;
        }
    }
    return Translate(Event);
}

bool TControlBridge::Translate(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
        return KeyPress(static_cast<QKeyEvent*>(Event));
    case QEvent::KeyRelease:
        return KeyRelease(static_cast<QKeyEvent*>(Event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return MouseButton(static_cast<QMouseEvent*>(Event));
    case QEvent::MouseMove:
        return MouseMove(static_cast<QMouseEvent*>(Event));
    case QEvent::Wheel:
        return Wheel(static_cast<QWheelEvent*>(Event));
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Paint: {
        TMessage m{SimpleMessageOf(Event->type()), 0, 0, 0};
        Deliver(m, Event);
        return true;
    }
    case QEvent::Close: {
        TMessage m{WM_CLOSE, 0, 0, 0};
        // With Defer set, reaching DefaultHandler only records it, so Qt's close handling never
        // runs from here.
        FDeferNative = true;
        Deliver(m, Event);
        FDeferNative = false;
        // The control closes or hides itself; Qt's own close is not wanted.
        Event->ignore();
        return true;
    }
    case QEvent::Resize:
    case QEvent::Move:
    // A window manager may frame a window without moving it; the window is
    // active by then.
    case QEvent::WindowActivate:
        // Only top-level widgets report this; returning false leaves the event to Qt as well.
        if (FWidget->isWindow())
            FControl->WindowGeometryChanged();
        return false;
    case QEvent::ToolTip:
        {
        QPoint global = static_cast<QHelpEvent*>(Event)->globalPos();
        // The control shows its own hint; returning true keeps Qt's tooltip away.
        FControl->ShowHintNow(TPoint(global.x(), global.y()));
        }
        return true;
    default:
        return false;
    }
}

bool TControlBridge::KeyPress(QKeyEvent* Event)
{
    RecordInputState(Event->modifiers(), RecordedButtons());
    auto* control = dynamic_cast<TWinControl*>(FControl);
    WORD vk = VirtualKeyOf(Event);
    // Only windowed controls take keys; a key with neither a virtual key nor text is left to Qt.
    if (!control || (vk == 0 && Event->text().isEmpty()))
        return false;
    // Pressing Alt itself counts as Alt, so it gives WM_SYSKEYDOWN.
    bool alt = (Event->modifiers() & Qt::AltModifier) || vk == VK_MENU;
    LPARAM data = keyData(Event, alt, Event->isAutoRepeat(), false);
    Event->accept();

    if (vk != 0) {
        bool taken = false;
        try {
            // A key PreviewKey takes produces no messages; an exception there ends the key as
            // taken too.
            taken = control->PreviewKey(vk, data);
        } catch (...) {
            Application->HandleException(control, std::current_exception(), false);
            return true;
        }
        if (taken || !FControl)
            return true;
    }

    bool keyPassed = false;
    // Each DefaultReached below only records; the Qt event goes to the widget once, at the end,
    // holding what survived.
    FDeferNative = true;
    if (vk != 0) {
        TMessage down{alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, data, 0};
        bool alive = Deliver(down, Event);
        // The key passes only if WM_KEYDOWN reached DefaultHandler and no handler zeroed WParam.
        keyPassed = FNativeReached && down.WParam != 0;
        if (!alive) {
            FDeferNative = false;
            return true;
        }
    }
    QString typed;
    for (QChar ch : Event->text()) {
        // Character 0x7F gets no WM_CHAR.
        if (ch.unicode() == 0x7F)
            continue;
        TMessage charMessage{alt ? WM_SYSCHAR : WM_CHAR, ch.unicode(), data, 0};
        if (!Deliver(charMessage, Event)) {
            FDeferNative = false;
            return true;
        }
        // A handler may rewrite WParam or zero it: changing 'a' to 'A' makes typed "A", and 0
        // drops the character.
        if (FNativeReached && charMessage.WParam != 0)
            typed += QChar(char16_t(charMessage.WParam));
    }
    FDeferNative = false;

    // All passed unchanged: the original event goes to Qt; otherwise a rebuilt event carries the
    // surviving text, with Qt::Key_unknown when the key-down was withheld, and Qt sees nothing if
    // nothing passed.
    if (keyPassed && typed == Event->text()) {
        Native(Event);
    } else if (keyPassed || !typed.isEmpty()) {
        QKeyEvent changed(QEvent::KeyPress, keyPassed ? Event->key() : Qt::Key_unknown, Event->modifiers(), typed,
                          Event->isAutoRepeat(), ushort(Event->count()));
        Native(&changed);
    }
    Event->accept();
    return true;
}

bool TControlBridge::KeyRelease(QKeyEvent* Event)
{
    // The original sends no key-up for the repeats of a held key.
    if (Event->isAutoRepeat())
        return true;
    RecordInputState(Event->modifiers(), RecordedButtons());
    WORD vk = VirtualKeyOf(Event);
    // Keys of non-windowed controls or without a virtual key are left to Qt.
    if (!dynamic_cast<TWinControl*>(FControl) || vk == 0)
        return false;
    bool alt = (Event->modifiers() & Qt::AltModifier) || vk == VK_MENU;
    // A key-up always has the previous-state and transition bits set.
    TMessage up{alt ? WM_SYSKEYUP : WM_KEYUP, vk, keyData(Event, alt, true, true), 0};
    Deliver(up, Event);
    Event->accept();
    return true;
}

bool TControlBridge::MouseButton(QMouseEvent* Event)
{
    RecordInputState(Event->modifiers(), Event->buttons());
    Event->accept();
    UINT base;
    switch (Event->button()) {
    case Qt::LeftButton: base = WM_LBUTTONDOWN; break;
    case Qt::RightButton: base = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: base = WM_MBUTTONDOWN; break;
    // Presses of other buttons are consumed without a message.
    default: return true;
    }
    QPoint local = Event->position().toPoint();
    TPoint p = FControl->WidgetToClient(TPoint(local.x(), local.y()));
    // Up is base + 1 and double click base + 2; a double click on a control without csDoubleClicks
    // stays a plain press.
    UINT msg = base;
    if (Event->type() == QEvent::MouseButtonRelease)
        msg = base + 1;
    else if (Event->type() == QEvent::MouseButtonDblClick && FControl->ControlStyle().Contains(csDoubleClicks))
        msg = base + 2;
    // A press on the border outside the client area is not the client's.
    if (msg != base + 1 && !FControl->ClientRect().Contains(p) && FWidget->rect().contains(Event->position().toPoint()))
        return true;
    TMessage m{msg, mkFlags(Event->buttons(), Event->modifiers()), MAKELPARAM(p.X, p.Y), 0};
    Deliver(m, Event);
    // Qt's own handling may have ignored it; it must not go on to the parent.
    Event->accept();
    return true;
}

bool TControlBridge::MouseMove(QMouseEvent* Event)
{
    RecordInputState(Event->modifiers(), Event->buttons());
    Event->accept();
    QPoint local = Event->position().toPoint();
    TPoint p = FControl->WidgetToClient(TPoint(local.x(), local.y()));
    TMessage m{WM_MOUSEMOVE, mkFlags(Event->buttons(), Event->modifiers()), MAKELPARAM(p.X, p.Y), 0};
    Deliver(m, Event);
    Event->accept();
    return true;
}

bool TControlBridge::Wheel(QWheelEvent* Event)
{
    RecordInputState(Event->modifiers(), Event->buttons());
    // Only the vertical delta counts; a purely horizontal scroll returns false and is left to Qt.
    int delta = Event->angleDelta().y();
    if (delta == 0)
        return false;
    QPoint global = Event->globalPosition().toPoint();
    // Unlike button messages, the position is in screen coordinates, and the delta sits in the
    // high word of WParam.
    TMessage m{WM_MOUSEWHEEL, MAKEWPARAM(int32_t(mkFlags(Event->buttons(), Event->modifiers())), delta),
               MAKELPARAM(global.x(), global.y()), 0};
    Deliver(m, Event);
    // The control's handling passed it on to the parent already.
    Event->accept();
    return true;
}
