#include "PaintCounter.h"
#include "support/WclTest.h"

#include "platform/wcl/TPaintThrottle.h"
#include "platform/wcl/TPanel.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Asks the widget to repaint and processes messages (one of the operation's
// own among them, as its input and timers would be), again and again, while
// the clock moves on by the given time, a millisecond a step; returns how
// many steps that took.
int UpdateAndProcess(TTestClock& Clock, QWidget* Widget, int Milliseconds)
{
    int steps = 0;
    for (; steps < Milliseconds; ++steps) {
        Clock.Advance(1);
        Widget->update();
        QCoreApplication::postEvent(Widget, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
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
    TTestClock clock;

    // Without it, every step paints.
    const int free = UpdateAndProcess(clock, panel->Widget(), 50);
    EXPECT_GE(paints.Count, free / 2);

    paints.Count = 0;
    int steps = 0;
    {
        TPaintThrottle throttle(25);
        steps = UpdateAndProcess(clock, panel->Widget(), 200);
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
