/*
 * Tests TThread. Workers made by CreateAnonymousThread run a procedure on their own thread,
 * Synchronize and Queue carry calls to the user-interface thread, and Terminate, WaitFor,
 * FreeOnTerminate and FatalException govern how a worker ends. Most tests own their worker through
 * OwnedThread and order steps between threads with semaphores bounded by Patience. Synchronized
 * calls are served by the main thread's event loop or by WaitFor called there, and the death test
 * checks what happens once that loop has ended.
 */
#include "support/BoundedWait.h"
#include "support/PrintQString.h"

#include "platform/rtl/TThread.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TAtomicBool.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Upper bound for waits that end as soon as the other thread acts; reaching
// it means the behaviour under test is broken, not that the machine is slow.
constexpr int PatienceMs = WaitLimitMs;
constexpr std::chrono::milliseconds Patience{PatienceMs};

// Owns a thread that does not free itself and waits for it before it goes.
struct OwnedThread {
    // FreeOnTerminate is turned off before Start, so the unique_ptr is the only owner. Resetting
    // it frees the thread, and for a running thread that terminates it and waits.
    explicit OwnedThread(TThread::TThreadProcedure proc) : thread(TThread::CreateAnonymousThread(std::move(proc)))
    {
        thread->SetFreeOnTerminate(false);
    }
    std::unique_ptr<TThread> thread;
};

// Runs the main event loop, as a modal window does, until `quit` is called
// on the returned loop or the patience runs out; true when quit ended it.
bool RunLoopUntilQuit(QEventLoop& loop)
{
    bool timedOut = false;
    // The timer's context is loop, so its callback does not run once the loop object is gone.
    QTimer::singleShot(PatienceMs, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    return !timedOut;
}

TEST(TThreadTest, SynchronizeRunsOnUserInterfaceThreadInOrderWhileTheWorkerWaits)
{
    const std::thread::id uiThread = std::this_thread::get_id();
    constexpr int Calls = 50;
    std::vector<int> order;
    std::vector<bool> onUiThread;
    std::atomic<int> returned{0};
    int lastResult = -1; // written on the UI thread, read by the worker after each call
    std::vector<int> seenByWorker;
    std::vector<int> returnedWhileRunning;
    QEventLoop loop;

    OwnedThread worker([&] {
        for (int i = 0; i < Calls; ++i) {
            // Each call must finish on the main thread before Synchronize returns in the worker.
            // returnedWhileRunning[i] == i proves the worker had not moved on.
            TThread::Synchronize(nullptr, [&, i] {
                order.push_back(i);
                onUiThread.push_back(std::this_thread::get_id() == uiThread);
                returnedWhileRunning.push_back(returned.load());
                lastResult = i * 7;
            });
            // The worker sees the value the call just wrote on the main thread: i * 7.
            seenByWorker.push_back(lastResult);
            ++returned;
        }
        // The member form of Synchronize on the current thread quits the loop, so RunLoopUntilQuit
        // returns true.
        TThread::CurrentThread()->Synchronize([&] { loop.quit(); });
    });
    worker.thread->Start();
    ASSERT_TRUE(RunLoopUntilQuit(loop));
    // WaitFor runs after the loop, so nothing writes the vectors while they are checked.
    worker.thread->WaitFor();

    ASSERT_EQ(order.size(), size_t(Calls));
    for (int i = 0; i < Calls; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_TRUE(onUiThread[i]) << "call " << i;
        EXPECT_EQ(returnedWhileRunning[i], i) << "the worker went on before call " << i << " ended";
        EXPECT_EQ(seenByWorker[i], i * 7);
    }
}

TEST(TThreadTest, QueuedCallsRunOnTheUserInterfaceThreadInOrderWithoutTheWorkerWaiting)
{
    const std::thread::id uiThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<bool> onUiThread;
    std::binary_semaphore released{0};
    std::binary_semaphore workerWentOn{0};
    QEventLoop loop;

    OwnedThread worker([&] {
        for (int i = 0; i < 3; ++i)
            TThread::Queue(nullptr, [&, i] {
                order.push_back(i);
                onUiThread.push_back(std::this_thread::get_id() == uiThread);
            });
        workerWentOn.release();
        // The queued calls cannot have run: the user-interface thread waits
        // for this release before it processes anything.
        released.acquire();
        // Synchronize runs after the three queued calls, so order ends 0, 1, 2, 3.
        TThread::Synchronize(nullptr, [&] { order.push_back(3); });
        TThread::Queue(nullptr, [&] { loop.quit(); });
    });
    worker.thread->Start();
    // Queue did not block: the worker reached this release while no loop was running.
    const bool wentOn = workerWentOn.try_acquire_for(Patience);
    EXPECT_TRUE(order.empty());
    released.release();
    // Asserted only after the release, so a failure cannot leave the worker stuck in acquire.
    ASSERT_TRUE(wentOn);
    ASSERT_TRUE(RunLoopUntilQuit(loop));
    worker.thread->WaitFor();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(onUiThread, (std::vector<bool>{true, true, true}));

    // On the user-interface thread a queued call runs at once.
    bool ran = false;
    TThread::Queue(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(TThreadTest, SynchronizeRunsWhileTheUserInterfaceThreadProcessesMessages)
{
    std::atomic<bool> ran{false};
    OwnedThread worker([&] { TThread::Synchronize(nullptr, [&] { ran = true; }); });
    worker.thread->Start();
    // ran turns true only if the main thread serves the call while WaitUntil waits.
    EXPECT_TRUE(WaitUntil([&] { return ran.load(); }, "the worker's synchronized call to run"));
    worker.thread->WaitFor();
}

TEST(TThreadTest, SynchronizeRaisesAgainInTheWorkerWhatTheCallRaised)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::function<void(std::exception_ptr)> check;
    };
    const std::vector<Case> cases = {
        {"EConvertError", [] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); },
         [](std::exception_ptr e) {
             try {
                 std::rethrow_exception(e);
             } catch (const EConvertError& error) {
                 EXPECT_EQ(error.Message(), QStringLiteral("'x' is not a valid integer value"));
                 EXPECT_EQ(error.ClassName(), QStringLiteral("EConvertError"));
             }
         }},
        {"EInOutError keeps its code", [] { throw EInOutError(QStringLiteral("disk full"), 28); },
         [](std::exception_ptr e) {
             try {
                 std::rethrow_exception(e);
             } catch (const EInOutError& error) {
                 EXPECT_EQ(error.ErrorCode(), 28);
                 EXPECT_EQ(error.Message(), QStringLiteral("disk full"));
             }
         }},
        {"EAbort", [] { throw EAbort(QString()); },
         [](std::exception_ptr e) { EXPECT_THROW(std::rethrow_exception(e), EAbort); }},
        {"std::runtime_error", [] { throw std::runtime_error("plain"); },
         [](std::exception_ptr e) {
             try {
                 std::rethrow_exception(e);
             } catch (const std::runtime_error& error) {
                 EXPECT_STREQ(error.what(), "plain");
             }
         }},
    };

    std::vector<std::exception_ptr> caught(cases.size());
    bool afterErrors = false;
    OwnedThread worker([&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            try {
                // Each throw travels back and is raised again in the worker, with class, message
                // and code kept.
                TThread::Synchronize(nullptr, cases[i].raise);
            } catch (...) {
                caught[i] = std::current_exception();
            }
        }
        // The channel still works after errors.
        TThread::Synchronize(nullptr, [&] { afterErrors = true; });
    });
    worker.thread->Start();
    worker.thread->WaitFor();

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(caught[i]);
        cases[i].check(caught[i]);
    }
    EXPECT_TRUE(afterErrors);
    // Every error was caught inside the procedure, so none escaped as fatal.
    EXPECT_FALSE(worker.thread->FatalException());
}

TEST(TThreadTest, SynchronizeOnTheUserInterfaceThreadRunsAtOnce)
{
    bool ran = false;
    TThread::Synchronize(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
    // A direct call lets its exception reach the caller unchanged.
    EXPECT_THROW(TThread::Synchronize(nullptr, [] { throw EConvertError(QStringLiteral("direct")); }), EConvertError);
}

TEST(TThreadTest, WaitForOnTheUserInterfaceThreadServesTheWorkersCalls)
{
    const std::thread::id uiThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnUiThread = true;
    OwnedThread worker([&] {
        for (int i = 0; i < 3; ++i)
            TThread::Synchronize(nullptr, [&, i] {
                order.push_back(i);
                allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
            });
    });
    worker.thread->Start();
    // With no loop serving, WaitFor itself must run the three calls, or the worker could never
    // finish.
    worker.thread->WaitFor(); // no event loop runs meanwhile
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnUiThread);
    EXPECT_TRUE(worker.thread->Finished());
}

TEST(TThreadTest, TerminateIsSeenByTheWorker)
{
    std::binary_semaphore running{0};
    TThread* seenAsCurrent = nullptr;
    bool sawTerminated = false;
    OwnedThread worker([&] {
        seenAsCurrent = TThread::CurrentThread();
        running.release();
        // Busy-waits until Terminate is seen. CheckTerminated answers for the worker that calls
        // it.
        while (!TThread::CheckTerminated()) {
        }
        sawTerminated = TThread::CurrentThread()->Terminated();
    });
    EXPECT_FALSE(worker.thread->Terminated());
    worker.thread->Start();
    ASSERT_TRUE(running.try_acquire_for(Patience));
    EXPECT_FALSE(worker.thread->Finished());
    // WaitFor returns once the loop above has seen the flag and the procedure has ended.
    worker.thread->Terminate();
    worker.thread->WaitFor();
    EXPECT_TRUE(worker.thread->Finished());
    EXPECT_TRUE(worker.thread->Terminated());
    EXPECT_TRUE(sawTerminated);
    // CurrentThread inside the worker is the very object the test owns.
    EXPECT_EQ(seenAsCurrent, worker.thread.get());
}

TEST(TThreadTest, AtomicFlagClearedByOneThreadEndsTheOthersLoop)
{
    TAtomicBool running;
    // A TAtomicBool starts false.
    EXPECT_FALSE(running);
    running = true;
    std::binary_semaphore started{0};
    bool endedByFlag = false;
    OwnedThread worker([&] {
        started.release();
        while (running && !TThread::CheckTerminated()) {
        }
        // Termination was never asked for, so the loop ended only because the flag was cleared.
        endedByFlag = !TThread::CheckTerminated();
    });
    worker.thread->Start();
    ASSERT_TRUE(started.try_acquire_for(Patience));
    running = false;
    worker.thread->WaitFor();
    EXPECT_TRUE(endedByFlag);
}

// Tells when the captures of a thread's procedure are released, which happens
// when the thread object is freed. The semaphore is shared, since the freeing
// thread still touches it after the waiter has woken.
struct Sentinel {
    explicit Sentinel(std::shared_ptr<std::binary_semaphore> semaphore) : released(std::move(semaphore)) {}
    Sentinel(const Sentinel&) = delete;
    ~Sentinel() { released->release(); }
    std::shared_ptr<std::binary_semaphore> released;
};

TEST(TThreadTest, AnonymousThreadFreesItselfByDefault)
{
    auto released = std::make_shared<std::binary_semaphore>(0);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto sentinel = std::make_shared<Sentinel>(released);
    // Once the local copy is reset, the lambda holds the only reference to sentinel. The
    // semaphore's release therefore means the thread object and its captures were freed.
    TThread* thread = TThread::CreateAnonymousThread([sentinel, ran] { *ran = true; });
    sentinel.reset();
    EXPECT_TRUE(thread->FreeOnTerminate());
    thread->Start();
    ASSERT_TRUE(released->try_acquire_for(Patience)) << "the thread object was not freed";
    EXPECT_TRUE(*ran);
}

TEST(TThreadTest, ThreadWithoutFreeOnTerminateStaysUntilItsOwnerFreesIt)
{
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> alive = sentinel;
    OwnedThread worker([sentinel] {});
    sentinel.reset();
    worker.thread->Start();
    worker.thread->WaitFor();
    EXPECT_TRUE(worker.thread->Finished());
    // The procedure's capture outlives the run, because the thread object keeps it until it is
    // freed.
    EXPECT_FALSE(alive.expired());
    worker.thread.reset();
    EXPECT_TRUE(alive.expired());
}

TEST(TThreadTest, FreeingARunningThreadTerminatesItAndWaits)
{
    std::binary_semaphore running{0};
    std::atomic<bool> ended{false};
    OwnedThread worker([&] {
        running.release();
        while (!TThread::CheckTerminated()) {
        }
        ended = true;
    });
    worker.thread->Start();
    ASSERT_TRUE(running.try_acquire_for(Patience));
    // reset returns only after the worker has seen termination and ended.
    worker.thread.reset();
    EXPECT_TRUE(ended);
}

TEST(TThreadTest, WhatEscapesTheProcedureIsKeptAsFatalException)
{
    OwnedThread worker([] { throw EInOutError(QStringLiteral("copy failed"), 5); });
    worker.thread->Start();
    worker.thread->WaitFor();
    // The exception escaped the procedure, so WaitFor returns normally and the thread keeps the
    // exception with its code.
    ASSERT_TRUE(worker.thread->FatalException());
    try {
        std::rethrow_exception(worker.thread->FatalException());
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("copy failed"));
        EXPECT_EQ(error.ErrorCode(), 5);
    }
}

TEST(TThreadTest, MisuseRaisesClearErrors)
{
    // An empty procedure is refused at creation.
    EXPECT_THROW(TThread::CreateAnonymousThread({}), EArgumentException);
    // The main thread is no TThread: CurrentThread is nullptr there and CheckTerminated raises.
    EXPECT_EQ(TThread::CurrentThread(), nullptr);
    EXPECT_THROW(TThread::CheckTerminated(), EThread);

    OwnedThread notStarted([] {});
    EXPECT_THROW(notStarted.thread->WaitFor(), EThread);

    bool ownWaitRefused = false;
    OwnedThread self([&] {
        try {
            // A thread that waits for itself is refused.
            TThread::CurrentThread()->WaitFor();
        } catch (const EThread&) {
            ownWaitRefused = true;
        }
    });
    self.thread->Start();
    // A second Start raises, and the first run goes on.
    EXPECT_THROW(self.thread->Start(), EThread);
    self.thread->WaitFor();
    EXPECT_TRUE(ownWaitRefused);

    auto release = std::make_shared<std::binary_semaphore>(0);
    TThread* freesItself = TThread::CreateAnonymousThread([release] { release->acquire(); });
    freesItself->Start();
    // A thread that frees itself cannot be waited for. The semaphore is released only afterwards,
    // so the thread is still running when WaitFor is tried, and it then ends and frees itself.
    EXPECT_THROW(freesItself->WaitFor(), EThread);
    release->release();
}

// Once the main event loop has ended, synchronized calls are refused with
// EThread instead of leaving the worker blocked forever.
TEST(TThreadDeathTest, SynchronizeAfterTheMainLoopEndedRaisesInTheWorker)
{
    // The threadsafe style runs the block in a freshly started process, which suits code that
    // starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<int> served{0};
            QString refusal;
            auto worker = std::make_unique<OwnedThread>([&] {
                try {
                    // Calls Synchronize until it is refused. The third served call ends the main
                    // loop, and a later call must raise EThread rather than block; the exit code
                    // is 0 only when both happened.
                    for (;;)
                        TThread::Synchronize(nullptr, [&] {
                            if (++served == 3)
                                QCoreApplication::quit();
                        });
                } catch (const EThread& error) {
                    refusal = error.Message();
                }
            });
            worker->thread->Start();
            QCoreApplication::exec();
            worker->thread->WaitFor();
            std::_Exit(served >= 3 && !refusal.isEmpty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
