#pragma once
// Test support for the window layer: a fixture with a shown, active form,
// input sent through Qt (at once, or queued behind other events), the
// drivable clock, and answers to modal dialogs (DialogAnswers.h).

#include "platform/rtl/Types.h"
#include "platform/wcl/TForm.h"
#include "platform/wcl/TickCount.h"
#include "support/DialogAnswers.h"

#include <QImage>
#include <QString>
#include <Qt>
#include <gtest/gtest.h>

class QWidget;
class TControl;
class TCustomControl;

// A fixture whose Form (400 x 300 client pixels) is shown and active; it is
// freed after the test, with everything on it.
class TWclTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TForm* Form = nullptr;
};

// Handles the events waiting in the queue (deferred deletions included).
void ProcessEvents();
// Shows a form and waits until it is exposed and active.
void ShowAndActivate(TForm* Form);

// --- Input handled at once (as the window system delivers it). Positions
// are client coordinates of the control.
void KeyClick(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void KeyPress(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void KeyRelease(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void TypeText(TControl* Target, const QString& Text);
void MouseClick(TControl* Target, TPoint Pos, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void MousePress(TControl* Target, TPoint Pos, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void MouseRelease(TControl* Target, TPoint Pos, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
// A press and release followed by the second press (a double click) and
// its release.
void MouseDoubleClick(TControl* Target, TPoint Pos, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
// Moves the mouse with the given buttons held.
void MouseMove(TControl* Target, TPoint Pos, Qt::MouseButtons Buttons = Qt::NoButton, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
// Turns the wheel by Delta (120 a notch; positive away from the user).
void MouseWheel(TControl* Target, TPoint Pos, int Delta, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);

// --- Input queued behind the events already waiting; ProcessEvents
// delivers it.
void PostKeyClick(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, const QString& Text = QString());
void PostMouseClick(TControl* Target, TPoint Pos, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);

// What the control's window shows now, painted afresh (client and border).
QImage GrabWindow(TControl* Target);
// A copy of the control's window surface (its client area as drawn).
QImage SurfaceOf(TCustomControl* Target);
