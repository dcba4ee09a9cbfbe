// Mouse input goes through Qt's window-system path, as real input does:
// implicit grabs, enter and leave, and double clicks from timestamps.
#define QTEST_QPA_MOUSE_HANDLING

#include "WclTest.h"

#include "BoundedWait.h"

#include "platform/wcl/TControl.h"
#include "platform/wcl/TCustomControl.h"

#include <QApplication>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

// Each test gets a new 400 by 300 form at 100,100, shown and active before the test body runs, so
// key input reaches it.
void TWclTest::SetUp()
{
    Form = new TForm(nullptr);
    Form->SetBounds(100, 100, 400, 300);
    ShowAndActivate(Form);
}

void TWclTest::TearDown()
{
    delete Form;
    Form = nullptr;
    // Runs after the delete so that deletions posted while the form was destroyed happen before
    // the next test starts.
    ProcessEvents();
}

void ProcessEvents()
{
    QCoreApplication::processEvents();
    // processEvents leaves DeferredDelete events queued, so objects given to deleteLater are
    // destroyed only by this second call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ShowAndActivate(TForm* Form)
{
    Form->Show();
    QWidget* w = Form->Widget();
    // EXPECT rather than ASSERT: a window that is slow to show or activate fails the test but lets
    // it go on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w, WaitLimitMs));
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, WaitLimitMs));
}

namespace {

QWidget* widgetOf(TControl* Target)
{
    // Records a test failure when the control or its widget is missing.
    EXPECT_TRUE(Target && Target->Widget());
    return Target->Widget();
}

// A client point of the control in its window's coordinates, and on the
// screen.
QPoint windowPoint(TControl* Target, TPoint Pos, QPoint* Global = nullptr)
{
    TPoint screen = Target->ClientToScreen(Pos);
    QPoint global(screen.X, screen.Y);
    if (Global)
        *Global = global;
    // qt_handleMouseEvent takes coordinates in the top-level window, not in the control's widget.
    return widgetOf(Target)->window()->mapFromGlobal(global);
}

QWindow* windowOf(TControl* Target)
{
    QWindow* w = widgetOf(Target)->window()->windowHandle();
    EXPECT_TRUE(w);
    return w;
}

void mouseEvent(TControl* Target, TPoint Pos, Qt::MouseButtons State, Qt::MouseButton Button, QEvent::Type Type,
                Qt::KeyboardModifiers Modifiers, int Delay)
{
    QPoint global;
    QPoint local = windowPoint(Target, Pos, &global);
    // Qt tells a double click by the gap between timestamps, and advancing the shared timestamp by
    // Delay makes that gap exact.
    QTest::lastMouseTimestamp += Delay;
    qt_handleMouseEvent(windowOf(Target), local, global, State, Button, Type, Modifiers, QTest::lastMouseTimestamp);
}

// Far enough apart that two clicks never make a double click.
constexpr int separateClick = QTest::mouseDoubleClickInterval + 100;

} // namespace

void KeyClick(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    QTest::keyClick(widgetOf(Target), Key, Modifiers);
}

void KeyPress(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    QTest::keyPress(widgetOf(Target), Key, Modifiers);
}

void KeyRelease(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    QTest::keyRelease(widgetOf(Target), Key, Modifiers);
}

void TypeText(TControl* Target, const QString& Text)
{
    QTest::keyClicks(widgetOf(Target), Text);
}

void MousePress(TControl* Target, TPoint Pos, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    // Buttons already held stay in the state, so a right press while left is held sends both.
    Qt::MouseButtons state = QGuiApplication::mouseButtons() | Button;
    // Delayed by separateClick, this press never pairs with an earlier release to make a double
    // click.
    mouseEvent(Target, Pos, state, Button, QEvent::MouseButtonPress, Modifiers, separateClick);
}

void MouseRelease(TControl* Target, TPoint Pos, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    Qt::MouseButtons state = QGuiApplication::mouseButtons() & ~Qt::MouseButtons(Button);
    mouseEvent(Target, Pos, state, Button, QEvent::MouseButtonRelease, Modifiers, 1);
}

void MouseClick(TControl* Target, TPoint Pos, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    MousePress(Target, Pos, Button, Modifiers);
    MouseRelease(Target, Pos, Button, Modifiers);
}

void MouseDoubleClick(TControl* Target, TPoint Pos, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    MouseClick(Target, Pos, Button, Modifiers);
    // The second press comes 1 ms after the first release, well inside the double-click interval,
    // so Qt makes a double click of it. Its state holds only Button.
    mouseEvent(Target, Pos, Button, Button, QEvent::MouseButtonPress, Modifiers, 1);
    mouseEvent(Target, Pos, Qt::NoButton, Button, QEvent::MouseButtonRelease, Modifiers, 1);
}

void MouseMove(TControl* Target, TPoint Pos, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers)
{
    mouseEvent(Target, Pos, Buttons, Qt::NoButton, QEvent::MouseMove, Modifiers, 1);
}

void MouseWheel(TControl* Target, TPoint Pos, int Delta, Qt::KeyboardModifiers Modifiers)
{
    QPoint global;
    // Only the screen point is used. The wheel event goes straight to the control's widget, so its
    // position is taken in that widget's coordinates.
    windowPoint(Target, Pos, &global);
    QWidget* w = widgetOf(Target);
    QPoint local = w->mapFromGlobal(global);
    QWheelEvent event(local, global, QPoint(), QPoint(0, Delta), QGuiApplication::mouseButtons(), Modifiers,
                      Qt::NoScrollPhase, false);
    // Spontaneous, as the window system's wheel events are: only those go
    // on to the parent when the widget ignores them.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(w, &event);
}

void PostKeyClick(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers, const QString& Text)
{
    // Posted, not sent: the events wait in the queue and reach the widget only when an event loop
    // next runs, such as one that the code under test starts.
    QWidget* w = widgetOf(Target);
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Key, Modifiers, Text));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Key, Modifiers, Text));
}

void PostMouseClick(TControl* Target, TPoint Pos, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    QPoint global;
    windowPoint(Target, Pos, &global);
    QWidget* w = widgetOf(Target);
    QPointF local = w->mapFromGlobal(global);
    // These go straight to the widget rather than through the window-system path that the mouse
    // helpers above use.
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, local, global, Button, Button, Modifiers));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Button, Qt::NoButton, Modifiers));
}

QImage GrabWindow(TControl* Target)
{
    // Renders the control's widget into a pixmap and returns it as an image.
    return widgetOf(Target)->grab().toImage();
}

QImage SurfaceOf(TCustomControl* Target)
{
    return Target->Surface()->copy();
}
