#pragma once
// Layer-internal: the keyboard and mouse state GetKeyState reports, kept
// from the input events as they are handled, and the translation of Qt's
// keys to virtual-key codes.

#include "platform/wcl/Messages.h"

#include <Qt>

class QKeyEvent;

// Records the modifiers and buttons of the input event being handled.
void RecordInputState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
Qt::KeyboardModifiers RecordedModifiers();
Qt::MouseButtons RecordedButtons();

// The virtual-key code of a Qt key event, 0 when it has none.
WORD VirtualKeyOf(const QKeyEvent* Event);
// Whether Windows counts the key as an extended key (bit 24 of the key data).
bool IsExtendedKey(const QKeyEvent* Event);
// The Qt key for a virtual-key code, Qt::Key_unknown when there is none.
Qt::Key QtKeyOf(WORD VirtualKey);
