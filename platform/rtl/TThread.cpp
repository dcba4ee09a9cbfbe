#include "platform/rtl/TThread.h"

#include "platform/rtl/Exception.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

struct TThread::State {
    std::atomic<bool> terminated{false};
    std::atomic<bool> freeOnTerminate{false};
    // Guarded by the synchronizer's mutex, which also wakes the waiters.
    bool started = false;
    bool finished = false;
    std::exception_ptr fatal;
};

namespace {

thread_local TThread* tlsCurrent = nullptr;

struct SyncRequest {
    TThread::TThreadProcedure method;
    std::exception_ptr error;
    bool done = false;
};

// One queue of synchronized calls for the process, served in the order they
// were made. One mutex and one condition guard the queue and the threads'
// finished flags, so that a waiter on the user-interface thread wakes both
// for a new call to serve and for the end of the thread it waits for.
struct Synchronizer {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<SyncRequest>> pending;
    QCoreApplication* app = nullptr; // the application the gate belongs to
    bool closed = false;
};

// Never destroyed: detached threads may still use it while the process exits.
Synchronizer& Sync()
{
    static Synchronizer* sync = new Synchronizer;
    return *sync;
}

QString ShutdownMessage()
{
    return QStringLiteral("Synchronize: the application is shutting down");
}

bool IsUserInterfaceThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app)
        return QThread::currentThread() == app->thread();
    // Without an application object any thread we did not start serves itself.
    return tlsCurrent == nullptr;
}

// Fails every waiting call and refuses new ones: the user-interface thread
// will not serve them any more.
void CloseGate()
{
    Synchronizer& sync = Sync();
    std::lock_guard<std::mutex> lock(sync.mutex);
    sync.closed = true;
    for (const std::shared_ptr<SyncRequest>& request : sync.pending) {
        request->error = std::make_exception_ptr(EThread(ShutdownMessage()));
        request->done = true;
    }
    sync.pending.clear();
    sync.changed.notify_all();
}

// Opens the gate for the current application object and arranges that it
// closes when that application's main loop ends or the object goes.
void PrepareGate()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    Synchronizer& sync = Sync();
    {
        std::lock_guard<std::mutex> lock(sync.mutex);
        if (sync.app == app)
            return;
        sync.app = app;
        sync.closed = false;
    }
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, &CloseGate, Qt::DirectConnection);
    qAddPostRoutine(&CloseGate);
}

// Runs the waiting calls on the user-interface thread, oldest first.
void RunPending()
{
    Synchronizer& sync = Sync();
    for (;;) {
        std::shared_ptr<SyncRequest> request;
        {
            std::lock_guard<std::mutex> lock(sync.mutex);
            if (sync.pending.empty())
                return;
            request = sync.pending.front();
            sync.pending.pop_front();
        }
        try {
            request->method();
        } catch (...) {
            request->error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(sync.mutex);
        request->done = true;
        sync.changed.notify_all();
    }
}

// Travels with each event posted to the user-interface thread. An event that
// is discarded undelivered means the application object is going away.
struct PostToken {
    std::atomic<bool> armed{false};
    std::atomic<bool> delivered{false};
    ~PostToken()
    {
        if (armed && !delivered)
            CloseGate();
    }
};

// Blocks until `finished` holds; the user-interface thread serves the
// synchronized calls meanwhile.
void WaitFinished(const std::function<bool()>& finished)
{
    Synchronizer& sync = Sync();
    const bool servesCalls = IsUserInterfaceThread();
    std::unique_lock<std::mutex> lock(sync.mutex);
    while (!finished()) {
        if (servesCalls && !sync.pending.empty()) {
            lock.unlock();
            RunPending();
            lock.lock();
            continue;
        }
        sync.changed.wait(lock);
    }
}

class TAnonymousThread final : public TThread {
public:
    explicit TAnonymousThread(TThreadProcedure proc) : FProc(std::move(proc)) { SetFreeOnTerminate(true); }
    ~TAnonymousThread() override { TerminateAndWait(); }

    QString ClassName() const override { return QStringLiteral("TAnonymousThread"); }

protected:
    void Execute() override { FProc(); }

private:
    TThreadProcedure FProc;
};

} // namespace

TThread::TThread() : FState(std::make_shared<State>()) {}

TThread::~TThread()
{
    TerminateAndWait();
}

TThread* TThread::CreateAnonymousThread(TThreadProcedure proc)
{
    if (!proc)
        throw EArgumentException(QStringLiteral("CreateAnonymousThread: no procedure given"));
    return new TAnonymousThread(std::move(proc));
}

TThread* TThread::CurrentThread()
{
    return tlsCurrent;
}

bool TThread::CheckTerminated()
{
    if (!tlsCurrent)
        throw EThread(QStringLiteral("CheckTerminated: not called on a thread started by TThread"));
    return tlsCurrent->Terminated();
}

void TThread::Synchronize(TThread*, const TThreadProcedure& method)
{
    if (IsUserInterfaceThread()) {
        method();
        return;
    }
    PrepareGate();
    auto request = std::make_shared<SyncRequest>();
    request->method = method;
    Synchronizer& sync = Sync();
    std::unique_lock<std::mutex> lock(sync.mutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || sync.closed || sync.app != app)
        throw EThread(ShutdownMessage());
    // Posted while the gate is held open, so the application cannot close it
    // (and go) between the test above and the post.
    auto token = std::make_shared<PostToken>();
    const bool posted = QMetaObject::invokeMethod(
        app,
        [token] {
            token->delivered = true;
            RunPending();
        },
        Qt::QueuedConnection);
    if (!posted)
        throw EThread(QStringLiteral("Synchronize: the call could not be posted"));
    token->armed = true;
    token.reset();
    sync.pending.push_back(request);
    sync.changed.notify_all(); // a WaitFor on the user-interface thread serves it
    sync.changed.wait(lock, [&] { return request->done; });
    lock.unlock();
    if (request->error)
        std::rethrow_exception(request->error);
}

void TThread::Synchronize(const TThreadProcedure& method)
{
    Synchronize(this, method);
}

void TThread::Queue(TThread*, const TThreadProcedure& method)
{
    if (IsUserInterfaceThread()) {
        method();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [method] {
            try {
                method();
            } catch (...) {
            }
        },
        Qt::QueuedConnection);
}

void TThread::Start()
{
    Synchronizer& sync = Sync();
    {
        std::lock_guard<std::mutex> lock(sync.mutex);
        if (FState->started)
            throw EThread(QStringLiteral("Cannot call Start on a thread that was already started"));
        FState->started = true;
    }
    PrepareGate();
    try {
        std::thread(&TThread::Run, this, FState).detach();
    } catch (const std::system_error& e) {
        std::lock_guard<std::mutex> lock(sync.mutex);
        FState->started = false;
        throw EThread(QStringLiteral("Thread creation error: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    // A thread that frees itself may be gone already: `this` is not touched.
}

void TThread::Run(TThread* self, std::shared_ptr<State> state)
{
    tlsCurrent = self;
    std::exception_ptr fatal;
    try {
        self->Execute();
    } catch (...) {
        fatal = std::current_exception();
    }
    tlsCurrent = nullptr;
    bool freeSelf;
    {
        Synchronizer& sync = Sync();
        std::lock_guard<std::mutex> lock(sync.mutex);
        state->fatal = fatal;
        state->finished = true;
        freeSelf = state->freeOnTerminate;
        sync.changed.notify_all();
    }
    // Without FreeOnTerminate the owner may free the object from here on.
    if (freeSelf)
        delete self;
}

void TThread::Terminate()
{
    FState->terminated = true;
}

bool TThread::Terminated() const
{
    return FState->terminated;
}

bool TThread::Finished() const
{
    std::lock_guard<std::mutex> lock(Sync().mutex);
    return FState->finished;
}

void TThread::WaitFor()
{
    if (tlsCurrent == this)
        throw EThread(QStringLiteral("WaitFor: a thread cannot wait for itself"));
    std::shared_ptr<State> state = FState;
    {
        std::lock_guard<std::mutex> lock(Sync().mutex);
        if (!state->started)
            throw EThread(QStringLiteral("WaitFor: the thread was not started"));
        if (state->freeOnTerminate)
            throw EThread(QStringLiteral("WaitFor: the thread frees itself on termination"));
    }
    WaitFinished([&state] { return state->finished; });
}

void TThread::TerminateAndWait()
{
    if (tlsCurrent == this)
        return;
    std::shared_ptr<State> state = FState;
    {
        std::lock_guard<std::mutex> lock(Sync().mutex);
        if (!state->started || state->finished)
            return;
    }
    Terminate();
    WaitFinished([&state] { return state->finished; });
}

bool TThread::FreeOnTerminate() const
{
    return FState->freeOnTerminate;
}

void TThread::SetFreeOnTerminate(bool value)
{
    FState->freeOnTerminate = value;
}

std::exception_ptr TThread::FatalException() const
{
    std::lock_guard<std::mutex> lock(Sync().mutex);
    return FState->fatal;
}
