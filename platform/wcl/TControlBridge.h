#pragma once
// Layer-internal: the link between a control and its widget. The bridge
// watches the widget's events, turns them into window messages for the
// control's WndProc, and hands what reaches DefaultHandler back to the
// widget's own handling. It also carries posted messages. No exception
// leaves it: it goes to Application->HandleException.

#include "platform/wcl/Messages.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

class TControl;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// The plain widget of a control painted by the layer. Tab and Shift+Tab
// never move Qt's focus: the layer's own tab order decides.
class TControlWidget : public QWidget {
public:
    explicit TControlWidget(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    bool focusNextPrevChild(bool) override { return false; }
};

// A message queued by PostMessage.
class TPostedMessageEvent : public QEvent {
public:
    explicit TPostedMessageEvent(const TMessage& Message) : QEvent(EventType()), FMessage(Message) {}
    static QEvent::Type EventType();
    TMessage FMessage;
};

class TControlBridge : public QObject {
public:
    TControlBridge(TControl* Control, QWidget* Widget);
    ~TControlBridge() override;

    // The control is going away: the bridge stops delivering.
    void Detach() { FControl = nullptr; }
    TControl* Control() const { return FControl; }

    // Whether any bridge is delivering an event now: widgets are then
    // deleted later rather than at once.
    static bool Dispatching() { return gDepth > 0; }

    // Called from the control's DefaultHandler.
    void DefaultReached(TMessage& Message);
    // Runs the control's WndProc for Message, catching what it raises; false
    // when the control was destroyed meanwhile.
    bool Deliver(TMessage& Message, QEvent* Source);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool Translate(QEvent* Event);
    bool KeyPress(QKeyEvent* Event);
    bool KeyRelease(QKeyEvent* Event);
    bool MouseButton(QMouseEvent* Event);
    bool MouseMove(QMouseEvent* Event);
    bool Wheel(QWheelEvent* Event);
    bool Resize();
    bool Native(QEvent* Event);
    bool Blocked() const;

    TControl* FControl;
    QWidget* FWidget;
    // The message whose DefaultHandler means the Qt event's own handling.
    TMessage* FNativeMessage = nullptr;
    QEvent* FNativeEvent = nullptr;
    bool FDeferNative = false;
    bool FNativeReached = false;
    static int gDepth;
};
