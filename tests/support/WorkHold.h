#pragma once
// Holds a thread at a chosen point of its work (a fault hook's action, for
// one) until the test has done what it does meanwhile: the test acts while
// the work is certainly in progress, whatever the machine's speed.

#include "BoundedWait.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

class TWorkHold {
public:
    // What the hold waits for besides Release, looked at every few
    // milliseconds: for an act that cannot return before the held work
    // ends (deleting the window that waits for its worker).
    explicit TWorkHold(std::function<bool()> ReleaseWhen = {}) : FReleaseWhen(std::move(ReleaseWhen)) {}
    // Lets a thread still held go: a test that failed does not hang.
    ~TWorkHold() { Release(); }
    TWorkHold(const TWorkHold&) = delete;
    TWorkHold& operator=(const TWorkHold&) = delete;

    // On the working thread: waits until released, for WaitLimitMs at most
    // (a failure then).
    void Hold();
    // On the test's thread: handles events until a thread is held; a
    // failure naming What when none is within WaitLimitMs.
    [[nodiscard]] bool WaitUntilHeld(const std::string& What);
    void Release();

    bool Held() const;

private:
    std::function<bool()> FReleaseWhen;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    bool FHeld = false;
    bool FReleased = false;
};
