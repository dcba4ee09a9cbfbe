#pragma once
// A windowed control for tests: it records every message its WndProc sees
// and can keep chosen messages from the inherited handling.

#include "platform/wcl/TWinControl.h"

#include <functional>
#include <set>
#include <vector>

class TMessageProbe : public TWinControl {
public:
    explicit TMessageProbe(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

    std::vector<TMessage> Received;
    // Messages not passed on to the inherited WndProc.
    std::set<UINT> Swallow;
    // Key codes (wParam) of WM_KEYDOWN not passed on.
    std::set<WPARAM> SwallowKeys;
    LRESULT DialogCode = 0;
    // Runs for each message before it is passed on.
    std::function<void(TMessage&)> OnMessage;

    std::vector<TMessage> Only(UINT Msg) const
    {
        std::vector<TMessage> out;
        for (const TMessage& m : Received)
            if (m.Msg == Msg)
                out.push_back(m);
        return out;
    }

    void WndProc(TMessage& Message) override
    {
        Received.push_back(Message);
        if (OnMessage)
            OnMessage(Message);
        if (Message.Msg == WM_GETDLGCODE) {
            Message.Result = DialogCode;
            return;
        }
        if (Swallow.count(Message.Msg))
            return;
        if (Message.Msg == WM_KEYDOWN && SwallowKeys.count(Message.WParam))
            return;
        TWinControl::WndProc(Message);
    }
};
