/*
 * A replaceable millisecond tick source. GetTickCount returns the installed source's value when
 * one is set, otherwise the steady clock cut to 32 bits. TTestClock installs itself as the source
 * for its lifetime.
 */
#include "platform/wcl/TickCount.h"

#include <chrono>

namespace {

std::function<uint32_t()>& source()
{
    static std::function<uint32_t()> s;
    return s;
}

// The monotonic clock counts from the system's start, as the original does.
uint32_t realTicks()
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    // Keeps only the low 32 bits, so the count wraps every 2^32 ms.
    return uint32_t(uint64_t(ms.count()));
}

} // namespace

uint32_t GetTickCount()
{
    return source() ? source()() : realTicks();
}

void SetTickCountSource(std::function<uint32_t()> Source)
{
    source() = std::move(Source);
}

TTestClock::TTestClock(uint32_t Start) : FNow(Start)
{
    // The lambda captures this, so it reads the clock's live value.
    SetTickCountSource([this] { return FNow; });
}

TTestClock::~TTestClock()
{
    // Sets the source to empty, restoring the real clock.
    SetTickCountSource({});
}
