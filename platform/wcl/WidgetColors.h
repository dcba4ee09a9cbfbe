#pragma once
// Platform-internal: the colour and text colour of a control built on a
// Qt widget that has a text area (an edit, a memo, a tree).

#include "platform/wcl/TColor.h"

class QWidget;

// The widget's background (Base) and text (Text) colours.
void SetWidgetColors(QWidget* Widget, TColor Background, TColor Text);
