/*
 * Sets the process back between tests as a gtest listener. At each start it records the process
 * state and the names in the temporary folder. At each end it first clears what a test may leave
 * set, then reports anything else that changed and undoes it.
 */
#include "CleanTestState.h"

#include "DialogAnswers.h"
#include "TemporaryFolder.h"

#include "platform/rtl/FaultHook.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TickCount.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

// Qt keeps an exit asked for outside its application loop, and then every
// message loop (each dialog's) ends at once, for the rest of the process.
bool MessageLoopsRun()
{
    QEventLoop probe;
    // Only a loop that runs until this zero-delay timer fires returns 1; a loop ended at once by a
    // kept exit returns something else.
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    return probe.exec() == 1;
}

} // namespace

void TCleanTestState::OnTestStart(const ::testing::TestInfo&)
{
    FAtStart = TProcessState::Take();
    FTemporaryAtStart = TemporaryEntries();
}

void TCleanTestState::OnTestEnd(const ::testing::TestInfo&)
{
    ForgetDialogAnswers();
    SetFaultHook(nullptr);
    SetTickCountSource({});
    if (TApplicationAccess::Exists()) {
        Application->ResetTerminated();
        // A handler left set fails the test and is cleared, so later tests do not run with it.
        if (Application->OnException) {
            ADD_FAILURE() << "the test left the application's OnException handler set";
            Application->OnException = nullptr;
        }
    }
    if (!MessageLoopsRun())
        ADD_FAILURE() << "the test left Qt's exit asked for: every later message loop would end at once";
    const QStringList left = FAtStart.Differences(TProcessState::Take());
    if (!left.isEmpty()) {
        ADD_FAILURE() << "the test left the process changed: " << left.join(QStringLiteral("; ")).toStdString();
        // Reported first, then set back, so the next test starts from the state this one began
        // with.
        FAtStart.Restore();
    }
    for (const QByteArray& name : TemporaryEntries()) {
        // Entries that were there before the test are left alone; only new ones fail the test and
        // are removed.
        if (FTemporaryAtStart.contains(name))
            continue;
        const QByteArray path = QFile::encodeName(QDir::tempPath()) + '/' + name;
        ADD_FAILURE() << "the test left " << path.toStdString() << " in the temporary folder";
        QString error;
        if (!RemoveTree(path, error))
            ADD_FAILURE() << error.toStdString();
    }
}
