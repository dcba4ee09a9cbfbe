#pragma once
// Platform-internal: a font description as a Qt font.
//
// A family that is installed is drawn as asked: a negative Height is its
// character height in pixels, a positive one its cell height (ascent plus
// descent). A family that is not installed (the forms name Tahoma and MS
// Sans Serif) is drawn in the family of the application's font, the one
// Qt's own widgets show, so names in every script fall back as in those
// widgets; at the size whose cell fits the original fonts' cell at that
// height, so that no glyph is cut by a label or a row the forms sized for
// the original. Cells are those of TextCellOf.

#include "platform/wcl/TFont.h"

#include <QFont>

// Name, pixel height and style; a Height of 0 keeps Qt's default size.
QFont ToQFont(const TFont& font);

// The rows a line of text takes: from its top to the baseline, and in all.
// Rounded metrics can leave the lowest row of an underscore or a "g", or the
// top of an accent, outside ascent plus descent: the cell holds the ink of
// the letters that reach farthest as well.
struct TTextCell {
    int Ascent;
    int Height;
};
TTextCell TextCellOf(const QFont& font);
