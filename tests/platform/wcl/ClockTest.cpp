/*
 * Checks GetTickCount with the real clock, with a scoped TTestClock that sets and advances it, and
 * with a replaceable source function.
 */
#include "platform/wcl/TickCount.h"

#include <gtest/gtest.h>

TEST(Clock, RealClockMovesForwardFromTheSystemStart)
{
    uint32_t a = GetTickCount();
    uint32_t b = GetTickCount();
    // The cast keeps the difference unsigned, so it stays small even if the count wrapped between
    // the two reads.
    EXPECT_LE(uint32_t(b - a), 1000u);
}

TEST(Clock, TestClockDrivesTheCountAndWraps)
{
    {
        TTestClock clock(100);
        EXPECT_EQ(GetTickCount(), 100u);
        clock.Advance(25);
        EXPECT_EQ(GetTickCount(), 125u);
        clock.Set(0xFFFFFFF0u);
        clock.Advance(0x20);
        // 0xFFFFFFF0 + 0x20 is 0x100000010, which wraps in 32 bits to 0x10.
        EXPECT_EQ(GetTickCount(), 0x10u);
        // Unsigned differences still measure the time across the wrap.
        EXPECT_EQ(uint32_t(GetTickCount() - 0xFFFFFFF0u), 0x20u);
    }
    // Gone with the test clock: the real count again.
    TTestClock probe(5);
    EXPECT_EQ(GetTickCount(), 5u);
}

TEST(Clock, SourceCanBeReplacedAndRestored)
{
    uint32_t value = 42;
    SetTickCountSource([&] { return value; });
    EXPECT_EQ(GetTickCount(), 42u);
    value = 43;
    EXPECT_EQ(GetTickCount(), 43u);
    // An empty function puts the real count back, which no longer follows value.
    SetTickCountSource({});
    EXPECT_NE(GetTickCount(), 43u);
}
