#pragma once
// A thread of execution with the original platform's life cycle: created
// suspended, started once, asked to end through Terminate (which the thread's
// own code polls), waited for with WaitFor, and optionally freed by itself
// when its work is done. Synchronize hands a function to the user-interface
// thread (the thread of the Qt application object) and waits for it there.
//
// Shutdown: once the application's main event loop has ended (aboutToQuit) or
// the application object is being destroyed, no synchronized call runs any
// more: the ones still waiting and every later one raise EThread in the
// calling worker, so a worker never blocks on a user-interface thread that
// will not serve it again, and the user-interface code it would have run never
// touches windows that are being torn down.

#include "platform/rtl/TObject.h"

#include <exception>
#include <functional>
#include <memory>

class TThread : public TObject {
public:
    using TThreadProcedure = std::function<void()>;

    // A thread that runs `proc`; created suspended, frees itself when done.
    static TThread* CreateAnonymousThread(TThreadProcedure proc);

    // The TThread running the calling code, or nullptr on a thread this
    // class did not start (the user-interface thread among them).
    static TThread* CurrentThread();
    // Terminated() of the calling thread; raises EThread on a thread this
    // class did not start.
    static bool CheckTerminated();

    // Runs `method` on the user-interface thread while the caller waits and
    // raises again in the caller whatever it raised. On the user-interface
    // thread itself `method` runs at once. `thread` may be nullptr.
    static void Synchronize(TThread* thread, const TThreadProcedure& method);
    void Synchronize(const TThreadProcedure& method);
    // Runs `method` on the user-interface thread later, in order with the
    // synchronized and queued calls made before it, while the caller goes
    // on; on the user-interface thread itself it runs at once. What it
    // raises is dropped, and a call still queued when the application goes
    // is never run, so it must not depend on anything that may be gone by
    // then without checking.
    static void Queue(TThread* thread, const TThreadProcedure& method);

    // A thread still running is asked to terminate and waited for.
    ~TThread() override;

    QString ClassName() const override { return QStringLiteral("TThread"); }

    // Starts a suspended thread; raises EThread when it was started before.
    void Start();
    // Asks the thread to end; its own code decides when (by polling Terminated).
    void Terminate();
    bool Terminated() const;
    // True once the thread's code has returned or raised.
    bool Finished() const;
    // Blocks until the thread has finished. On the user-interface thread the
    // synchronized calls the thread waits for run meanwhile, so a worker that
    // synchronizes cannot deadlock its waiter. Raises EThread when called by
    // the thread itself, before Start, or on a thread that frees itself.
    void WaitFor();

    bool FreeOnTerminate() const;
    void SetFreeOnTerminate(bool value);

    // What escaped the thread's code, or nothing.
    std::exception_ptr FatalException() const;

protected:
    TThread();
    // The thread's work; runs on the new thread.
    virtual void Execute() = 0;
    // For destructors of subclasses whose Execute uses their own members:
    // a running thread is asked to terminate and waited for before they go.
    void TerminateAndWait();

private:
    struct State;
    static void Run(TThread* self, std::shared_ptr<State> state);

    std::shared_ptr<State> FState;
};
