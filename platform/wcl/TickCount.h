#pragma once
// The layer's clock: milliseconds since the system started, as a 32-bit
// count that wraps after about 49.7 days. Every tick count of the program
// comes from here, so tests can drive time.

#include <cstdint>
#include <functional>

uint32_t GetTickCount();

// Replaces the clock's source; an empty function restores the real clock.
void SetTickCountSource(std::function<uint32_t()> Source);

// A clock for tests: while it lives, GetTickCount returns its value, which
// moves only when the test sets or advances it.
class TTestClock {
public:
    explicit TTestClock(uint32_t Start = 1000);
    ~TTestClock();
    TTestClock(const TTestClock&) = delete;
    TTestClock& operator=(const TTestClock&) = delete;

    uint32_t Now() const { return FNow; }
    void Set(uint32_t Value) { FNow = Value; }
    // Wraps like the real count.
    void Advance(uint32_t Milliseconds) { FNow += Milliseconds; }

private:
    uint32_t FNow;
};
