#pragma once
// Platform-internal: a font description as a Qt font.

#include "platform/wcl/TFont.h"

#include <QFont>

// Name, pixel height (a positive cell height is converted to the character
// height that gives that cell) and style; a Height of 0 keeps Qt's default.
QFont ToQFont(const TFont& font);
