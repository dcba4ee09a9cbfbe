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
    explicit TFaultGuard(TFault Fault)
    {
        auto seen = std::make_shared<int>(0);
        SetFaultHook([Fault, seen](TFaultPoint Point, const QString& Path) {
            if (Point != Fault.Point || Path != Fault.Path || ++*seen != Fault.Nth)
                return 0;
            if (Fault.Action)
                Fault.Action();
            return Fault.Error;
        });
    }
    ~TFaultGuard() { SetFaultHook(nullptr); }
    TFaultGuard(const TFaultGuard&) = delete;
    TFaultGuard& operator=(const TFaultGuard&) = delete;
};
