#pragma once
// Platform-internal: the height of a one-line edit field (an edit, a combo
// box) for its font: the text height and room for the frame.

#include <cstdint>

class TFont;

int32_t EditHeight(TFont* Font);
