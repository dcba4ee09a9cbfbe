/*
 * Decides whether a control shows its text whole by grabbing its window at its own height and at
 * three times that height, then comparing the two grabs. The tall grab must equal the short one
 * pixel for pixel in the control's own rows and hold nothing but background below them, and it
 * must show some text at all.
 */
#include "WholeText.h"

#include "WclTest.h"

#include "platform/wcl/TControl.h"

#include <QImage>

::testing::AssertionResult ShowsTextWhole(TControl* Control)
{
    const int32_t height = Control->Height();
    const QImage shown = GrabWindow(Control).convertToFormat(QImage::Format_RGB32);
    // The control is set back to its old height before any pixel is read, so it is left as found
    // even when the check fails.
    Control->SetHeight(height * 3);
    const QImage tall = GrabWindow(Control).convertToFormat(QImage::Format_RGB32);
    Control->SetHeight(height);
    if (shown.height() != height || tall.height() != height * 3 || tall.width() != shown.width())
        return ::testing::AssertionFailure() << "the control did not take the heights " << height << " and "
                                             << height * 3;
    // The bottom-right pixel of the tall grab lies in the added rows, which hold no text when the
    // control passes, so it is taken as the background.
    const QRgb background = tall.pixel(tall.width() - 1, tall.height() - 1);
    int inkRows = 0;
    for (int y = 0; y < tall.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < tall.width(); ++x) {
            if (tall.pixel(x, y) != background)
                ink = true;
            if (y < height && tall.pixel(x, y) != shown.pixel(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " differs from the whole text's";
            if (y >= height && tall.pixel(x, y) != background)
                return ::testing::AssertionFailure() << "the text reaches row " << y << ", below the control's "
                                                     << height << " rows";
        }
        inkRows += ink ? 1 : 0;
    }
    // A blank control would pass both pixel checks, so at least one row with a non-background
    // pixel is required.
    if (inkRows == 0)
        return ::testing::AssertionFailure() << "no text shown";
    return ::testing::AssertionSuccess();
}
