#pragma once
// A windowed control for tests: it records every message its WndProc sees
// and can keep chosen messages from the inherited handling.

#include "support/WclTest.h"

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

// A fixture with a focused probe on the form at (Left, Top) 100 x 100.
class TProbeTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Probe = new TMessageProbe(Form);
        Probe->SetParent(Form);
        Probe->SetBounds(ProbeLeft, ProbeTop, 100, 100);
        Probe->SetFocus();
        ProcessEvents();
        ASSERT_TRUE(Probe->Focused());
        Probe->Received.clear();
    }
    int32_t ProbeLeft = 0;
    int32_t ProbeTop = 0;
    TMessageProbe* Probe = nullptr;
};
