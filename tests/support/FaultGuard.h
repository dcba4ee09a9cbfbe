#pragma once
// The fault hook set for one test: one operation on one path, the Nth time
// it comes, fails with Error (when not 0) and first runs Action (once), on
// the thread doing the operation. Unset when the guard goes.

#include "platform/rtl/FaultHook.h"

#include <QString>

#include <functional>
#include <memory>

struct TFault {
    TFaultPoint Point;
    QString Path;
    int Nth = 1;
    int Error = 0;
    std::function<void()> Action;
};

class TFaultGuard {
public:
    explicit TFaultGuard(TFault Fault);
    // A test that ends early (a failed assertion) may leave a thread inside
    // Action, held in a TWorkHold declared before the guard: the guard lets
    // it go and waits (bounded) until it has left Action, so that neither
    // Action nor what it holds is freed under it.
    ~TFaultGuard();
    TFaultGuard(const TFaultGuard&) = delete;
    TFaultGuard& operator=(const TFaultGuard&) = delete;

private:
    struct TState;
    std::shared_ptr<TState> FState;
};
