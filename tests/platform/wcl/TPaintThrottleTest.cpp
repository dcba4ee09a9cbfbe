#include "PaintCounter.h"
#include "support/WclTest.h"

#include "platform/wcl/TPaintThrottle.h"
#include "platform/wcl/TPanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace {

// Asks the widget to repaint and processes messages, again and again, for
// the given time; returns how many times that was done.
int UpdateAndProcess(QWidget* Widget, int Milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    while (clock.elapsed() < Milliseconds) {
        Widget->update();
        QCoreApplication::processEvents();
        ++steps;
    }
    return steps;
}

class TPaintThrottleTest : public TWclTest {};

} // namespace

TEST_F(TPaintThrottleTest, PaintsAtMostOncePerIntervalAndTheLastRequestAtTheEnd)
{
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(0, 0, 100, 50);
    ProcessEvents();
    TPaintCounter paints(panel->Widget());

    // Without it, every step paints.
    const int free = UpdateAndProcess(panel->Widget(), 50);
    EXPECT_GE(paints.Count, free / 2);

    paints.Count = 0;
    int steps = 0;
    {
        TPaintThrottle throttle(25);
        steps = UpdateAndProcess(panel->Widget(), 200);
        // At most one paint per 25 ms, and some all the same.
        EXPECT_LE(paints.Count, 200 / 25 + 2);
        EXPECT_GE(paints.Count, 2);
        panel->Widget()->update();
    }
    const int during = paints.Count;
    EXPECT_GT(steps, 4 * during);
    ProcessEvents();
    EXPECT_EQ(paints.Count, during + 1);
}
