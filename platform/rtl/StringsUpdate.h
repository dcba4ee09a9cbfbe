#pragma once
// An update bracket of a string list held for a scope.

#include "platform/rtl/TStrings.h"

#include <exception>

// BeginUpdate now, EndUpdate on every way out. While another exception is
// propagating, one raised by the closing change notification is dropped,
// so that the first error is the one reported.
class TStringsUpdate {
public:
    explicit TStringsUpdate(TStrings& strings) : FStrings(strings), FUncaught(std::uncaught_exceptions())
    {
        FStrings.BeginUpdate();
    }
    ~TStringsUpdate() noexcept(false)
    {
        if (std::uncaught_exceptions() == FUncaught) {
            FStrings.EndUpdate();
            return;
        }
        try {
            FStrings.EndUpdate();
        } catch (...) {
        }
    }

private:
    TStrings& FStrings;
    int FUncaught;
};
