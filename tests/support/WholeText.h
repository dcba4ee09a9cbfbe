#pragma once
// Whether a control of fixed height shows its text whole: drawn again three
// times as high, the text has no pixel below the control's own height, and
// the pixels inside it are the same, so nothing was cut off at the bottom.

#include <gtest/gtest.h>

class TControl;

::testing::AssertionResult ShowsTextWhole(TControl* Control);
