#pragma once
// While one lives, the windows repaint at most once per interval: a long
// operation on the user-interface thread that lets pending messages be
// processed after every small step then pays for one paint per frame, not
// one per step. Input and every other message are handled as before; a
// paint held back comes at the end of its interval, and all that are held
// come when the throttle goes.

#include <memory>

class TPaintThrottle {
public:
    explicit TPaintThrottle(int IntervalMs = 25);
    ~TPaintThrottle();
    TPaintThrottle(const TPaintThrottle&) = delete;
    TPaintThrottle& operator=(const TPaintThrottle&) = delete;

private:
    class TFilter;
    std::unique_ptr<TFilter> FFilter;
};
