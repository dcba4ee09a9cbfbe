#pragma once
// Runs a check each time the user-interface thread processes its pending
// messages: a queued call that queues itself again, until Stop.

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>
#include <memory>

class TMessagePasses {
public:
    explicit TMessagePasses(std::function<void()> Check) : FState(std::make_shared<State>())
    {
        FState->Check = std::move(Check);
        Queue(FState);
    }
    ~TMessagePasses() { Stop(); }
    TMessagePasses(const TMessagePasses&) = delete;
    TMessagePasses& operator=(const TMessagePasses&) = delete;

    void Stop() { FState->Active = false; }

private:
    struct State {
        std::function<void()> Check;
        bool Active = true;
    };

    static void Queue(const std::shared_ptr<State>& state)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state] {
                if (!state->Active)
                    return;
                state->Check();
                Queue(state);
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<State> FState;
};
