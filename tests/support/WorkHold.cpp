#include "WorkHold.h"

#include <gtest/gtest.h>

#include <chrono>

void TWorkHold::Hold()
{
    using namespace std::chrono;
    std::unique_lock lock(FMutex);
    FHeld = true;
    FChanged.notify_all();
    const auto limit = steady_clock::now() + milliseconds(WaitLimitMs);
    while (!FReleased) {
        if (FReleaseWhen && FReleaseWhen())
            break;
        if (steady_clock::now() >= limit) {
            ADD_FAILURE() << "a held thread was not released within " << WaitLimitMs / 1000.0 << " s";
            break;
        }
        FChanged.wait_for(lock, milliseconds(FReleaseWhen ? 2 : 100));
    }
    FHeld = false;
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
    return FHeld;
}
