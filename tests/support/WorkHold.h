#pragma once
// Holds a thread at a chosen point of its work (a fault hook's action, for
// one) until the test has done what it does meanwhile: the test acts while
// the work is certainly in progress, whatever the machine's speed.

#include "BoundedWait.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TWorkHold {
public:
    // What the hold waits for besides Release, looked at every few
    // milliseconds: for an act that cannot return before the held work
    // ends (deleting the window that waits for its worker).
    explicit TWorkHold(std::function<bool()> ReleaseWhen = {});
    // Lets a thread still held go and waits (bounded) until it has left:
    // a test that failed neither hangs nor frees the hold under it.
    ~TWorkHold();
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

    // Releases every hold that holds Thread now: for a fault guard that
    // goes while Thread is still in its action.
    static void ReleaseThread(std::thread::id Thread);

private:
    std::function<bool()> FReleaseWhen;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<std::thread::id> FHeld;
    bool FReleased = false;
};
