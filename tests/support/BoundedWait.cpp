#include "BoundedWait.h"

#include "DialogAnswers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

bool WaitUntil(const std::function<bool()>& Done, const std::string& What, int LimitMs)
{
    // Within a dialog the test handles itself only new dialogs are looked at.
    const std::shared_ptr<void> watch = QApplication::activeModalWidget() ? nullptr : WatchForUnexpectedDialogs();
    // Wakes the loop for conditions that come without an event (a thread
    // ending, another process writing).
    QTimer heartbeat;
    heartbeat.start(2);
    const QDeadlineTimer deadline(LimitMs);
    while (!Done()) {
        if (deadline.hasExpired()) {
            std::string open;
            if (QWidget* dialog = QApplication::activeModalWidget())
                open = " (a dialog is open: " + DescribeDialog(dialog).toStdString() + ")";
            ADD_FAILURE() << "waited " << LimitMs / 1000.0 << " s in vain for " << What << open;
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
