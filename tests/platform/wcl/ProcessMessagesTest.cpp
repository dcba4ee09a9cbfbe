#include "support/WclTest.h"
#include "support/BoundedWait.h"

#include "platform/wcl/TApplication.h"
#include "platform/wcl/TButton.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <thread>
#include <unistd.h>

namespace {

class ProcessMessages : public TWclTest {
protected:
    // A pass right before, so that the one under test comes soon after a
    // pass that asked the system for input and timers.
    void PassTwice(const std::function<void()>& Queue)
    {
        Application->ProcessMessages();
        Queue();
        Application->ProcessMessages();
    }

    // Passes until Done holds, for at most the shared wait bound; whether
    // it came.
    static bool PassUntil(const std::function<bool()>& Done)
    {
        const QDeadlineTimer deadline(WaitLimitMs);
        while (!Done() && !deadline.hasExpired())
            Application->ProcessMessages();
        return Done();
    }
};

} // namespace

// Whatever this program has queued is handled by the very next pass, even
// right after a pass that asked the system for more.
TEST_F(ProcessMessages, EveryQueuedEventIsHandledByTheNextPass)
{
    struct Case {
        const char* Name;
        std::function<void(bool& Handled)> Queue;
    };
    TButton* button = new TButton(Form);
    button->SetParent(Form);
    button->SetBounds(10, 10, 80, 25);
    ProcessEvents();
    bool clicked = false;
    button->OnClick = [&](TObject*) { clicked = true; };
    const Case cases[] = {
        {"a queued call", [](bool& Handled) {
             QMetaObject::invokeMethod(qApp, [&Handled] { Handled = true; }, Qt::QueuedConnection);
         }},
        {"a zero single shot", [](bool& Handled) { QTimer::singleShot(0, [&Handled] { Handled = true; }); }},
        {"an event posted by another thread", [](bool& Handled) {
             std::thread poster([&Handled] {
                 QMetaObject::invokeMethod(qApp, [&Handled] { Handled = true; }, Qt::QueuedConnection);
             });
             poster.join();
         }},
        {"a click queued as input", [&](bool& Handled) {
             clicked = false;
             PostMouseClick(button, TPoint(5, 5));
             QMetaObject::invokeMethod(qApp, [&Handled, &clicked] { Handled = clicked; }, Qt::QueuedConnection);
         }},
    };
    for (const Case& c : cases) {
        bool handled = false;
        PassTwice([&] { c.Queue(handled); });
        EXPECT_TRUE(handled) << c.Name;
    }
}

// Timers and descriptors are asked about by the passes too, within the
// bounded interval: a walk passing messages keeps them going.
TEST_F(ProcessMessages, DueTimersAndReadyDescriptorsAreHandledByTheComingPasses)
{
    QTimer timer;
    timer.setSingleShot(true);
    bool fired = false;
    QObject::connect(&timer, &QTimer::timeout, [&] { fired = true; });
    timer.start(0);
    EXPECT_TRUE(PassUntil([&] { return fired; }));

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
    bool readable = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        readable = true;
        notifier.setEnabled(false);
    });
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    EXPECT_TRUE(PassUntil([&] { return readable; }));
    ::close(fds[0]);
    ::close(fds[1]);
}
