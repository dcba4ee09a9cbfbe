#pragma once
// An event (an optional handler) that counts the handlers assigned to it, so
// that its owner can tell whether the handler it last used is still the one
// in place.

#include <cstdint>
#include <functional>
#include <utility>

template <class Signature>
class TStampedEvent;

template <class R, class... Args>
class TStampedEvent<R(Args...)> {
public:
    TStampedEvent() = default;
    TStampedEvent(const TStampedEvent&) = delete;
    TStampedEvent& operator=(const TStampedEvent&) = delete;

    // Any handler, or nullptr to unset it.
    template <class F>
    TStampedEvent& operator=(F&& handler)
    {
        FHandler = std::forward<F>(handler);
        ++FStamp;
        return *this;
    }

    explicit operator bool() const { return bool(FHandler); }
    R operator()(Args... args) const { return FHandler(std::forward<Args>(args)...); }

    // Changes with every assignment.
    uint32_t Stamp() const { return FStamp; }

private:
    std::function<R(Args...)> FHandler;
    uint32_t FStamp = 0;
};
