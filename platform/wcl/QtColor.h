#pragma once
// Platform-internal: colours between the class library and Qt.

#include "platform/wcl/TColor.h"

#include <QColor>

// The opaque QColor of a colour (system colours resolved); clNone is
// transparent.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
