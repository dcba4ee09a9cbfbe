#include "support/FaultGuard.h"
#include "support/PrintQString.h"
#include "support/WorkHold.h"

#include "platform/rtl/FaultHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

namespace {

// Says when it is freed: the hook that holds it is gone.
struct TFreedFlag {
    std::atomic<bool>& Freed;
    ~TFreedFlag() { Freed = true; }
};

} // namespace

// A test that ends early unsets the hook while a thread of the program may
// be inside it: the call under way keeps the hook it began with, and what
// the hook holds, until it returns.
TEST(FaultHook, AHookUnsetWhileAThreadIsInsideItLivesUntilThatCallReturns)
{
    std::atomic<bool> freed = false;
    TWorkHold hold;
    auto flag = std::make_shared<TFreedFlag>(freed);
    SetFaultHook([flag, &hold](TFaultPoint, const QString&) {
        hold.Hold();
        return flag->Freed ? EFAULT : EIO;
    });
    flag.reset();
    int injected = 0;
    std::thread worker([&] { injected = InjectedFault(TFaultPoint::FileRead, u"/a"_qs); });
    const bool held = hold.WaitUntilHeld("the call of the hook");
    SetFaultHook(nullptr);
    EXPECT_TRUE(held);
    EXPECT_FALSE(freed);
    hold.Release();
    worker.join();
    EXPECT_EQ(injected, EIO);
    EXPECT_TRUE(freed);
    EXPECT_EQ(InjectedFault(TFaultPoint::FileRead, u"/a"_qs), 0);
}

// A failed assertion ends a test while its worker is held in the fault's
// action: the guard and the hold going let the worker go, and wait until it
// has left them, before they are freed.
TEST(FaultHook, AGuardAndHoldThatGoWhileAThreadIsHeldLetItGoFirst)
{
    std::atomic<bool> leftTheHold = false;
    int injected = -1;
    // Joined last, once the guard and the hold have let it go.
    std::jthread worker;
    {
        TWorkHold hold;
        TFaultGuard fault({TFaultPoint::FileWrite, u"/b"_qs, 1, ENOSPC, [&] {
                               hold.Hold();
                               leftTheHold = true;
                           }});
        worker = std::jthread([&] { injected = InjectedFault(TFaultPoint::FileWrite, u"/b"_qs); });
        ASSERT_TRUE(hold.WaitUntilHeld("the fault's action"));
    }
    EXPECT_TRUE(leftTheHold);
    worker.join();
    EXPECT_EQ(injected, ENOSPC);
    EXPECT_EQ(InjectedFault(TFaultPoint::FileWrite, u"/b"_qs), 0);
}
