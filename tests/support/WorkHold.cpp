/*
 * Keeps every live hold in a list under one global mutex, so that ReleaseThread can find the holds
 * a given thread sits in. Each hold guards its held-thread list and released flag with its own
 * mutex and wakes its waiters through one condition variable on every change. A working thread
 * calls Hold, and the test waits for it with WaitUntilHeld. The thread is let go by Release, by
 * the ReleaseWhen check, by ReleaseThread or by destruction.
 */
#include "WorkHold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

// Every hold alive, for ReleaseThread.
std::mutex HoldsMutex;
std::vector<TWorkHold*> Holds;

} // namespace

TWorkHold::TWorkHold(std::function<bool()> ReleaseWhen) : FReleaseWhen(std::move(ReleaseWhen))
{
    std::lock_guard lock(HoldsMutex);
    Holds.push_back(this);
}

// The hold leaves the list first, under the list's lock alone, so ReleaseThread can no longer
// reach it while it is released and waited for.
TWorkHold::~TWorkHold()
{
    {
        std::lock_guard lock(HoldsMutex);
        std::erase(Holds, this);
    }
    std::unique_lock lock(FMutex);
    FReleased = true;
    FChanged.notify_all();
    if (!FChanged.wait_for(lock, std::chrono::milliseconds(WaitLimitMs), [this] { return FHeld.empty(); }))
        ADD_FAILURE() << "a held thread did not leave its hold within " << WaitLimitMs / 1000.0 << " s";
}

void TWorkHold::Hold()
{
    using namespace std::chrono;
    std::unique_lock lock(FMutex);
    FHeld.push_back(std::this_thread::get_id());
    FChanged.notify_all();
    const auto limit = steady_clock::now() + milliseconds(WaitLimitMs);
    // ReleaseWhen signals nothing, so with it the loop looks again every 2 ms; without it, waking
    // every 100 ms only serves to check the time limit.
    while (!FReleased) {
        if (FReleaseWhen && FReleaseWhen())
            break;
        if (steady_clock::now() >= limit) {
            ADD_FAILURE() << "a held thread was not released within " << WaitLimitMs / 1000.0 << " s";
            break;
        }
        FChanged.wait_for(lock, milliseconds(FReleaseWhen ? 2 : 100));
    }
    // The id is removed on every way out of the loop, a failure included, so Held and the
    // destructor see the thread gone.
    FHeld.erase(std::find(FHeld.begin(), FHeld.end(), std::this_thread::get_id()));
    FChanged.notify_all();
}

bool TWorkHold::WaitUntilHeld(const std::string& What)
{
    return WaitUntil([this] { return Held(); }, What + " to be held");
}

void TWorkHold::Release()
{
    std::lock_guard lock(FMutex);
    FReleased = true;
    FChanged.notify_all();
}

bool TWorkHold::Held() const
{
    std::lock_guard lock(FMutex);
    return !FHeld.empty();
}

void TWorkHold::ReleaseThread(std::thread::id Thread)
{
    // The list lock is held while each hold's own lock is taken; the destructor takes these two
    // locks one after the other, never both at once.
    std::lock_guard lock(HoldsMutex);
    for (TWorkHold* hold : Holds) {
        std::lock_guard holdLock(hold->FMutex);
        if (std::find(hold->FHeld.begin(), hold->FHeld.end(), Thread) != hold->FHeld.end()) {
            hold->FReleased = true;
            hold->FChanged.notify_all();
        }
    }
}
