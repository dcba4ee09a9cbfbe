#include "FaultGuard.h"

#include "BoundedWait.h"
#include "WorkHold.h"

#include <mutex>
#include <thread>
#include <vector>

struct TFaultGuard::TState {
    std::mutex Mutex;
    int Seen = 0;
    bool Gone = false;
    // The threads running Action now.
    std::vector<std::thread::id> Inside;
};

TFaultGuard::TFaultGuard(TFault Fault) : FState(std::make_shared<TState>())
{
    SetFaultHook([Fault = std::move(Fault), state = FState](TFaultPoint Point, const QString& Path) {
        if (Point != Fault.Point || Path != Fault.Path)
            return 0;
        {
            std::lock_guard lock(state->Mutex);
            if (state->Gone || ++state->Seen != Fault.Nth)
                return 0;
            state->Inside.push_back(std::this_thread::get_id());
        }
        if (Fault.Action)
            Fault.Action();
        std::lock_guard lock(state->Mutex);
        std::erase(state->Inside, std::this_thread::get_id());
        return Fault.Error;
    });
}

TFaultGuard::~TFaultGuard()
{
    std::vector<std::thread::id> inside;
    {
        std::lock_guard lock(FState->Mutex);
        FState->Gone = true;
        inside = FState->Inside;
    }
    if (!inside.empty()) {
        for (std::thread::id thread : inside)
            TWorkHold::ReleaseThread(thread);
        // Events are handled meanwhile: the thread may wait for a call it
        // makes to this one on its way out.
        (void)WaitUntil(
            [this] {
                std::lock_guard lock(FState->Mutex);
                return FState->Inside.empty();
            },
            "the thread in a fault's action to leave it");
    }
    // A call that began before stays safe: it keeps the hook it was given.
    SetFaultHook(nullptr);
}
