/*
 * Tests the probe control's queue through PostMessage and SendMessage. Posted messages wait for
 * ProcessEvents and stay in order behind input queued before them. Sent messages run at once and
 * return a result. A deleted control's handle stops naming anything.
 */
#include "MessageProbe.h"

#include "platform/wcl/WinApi.h"

#include <vector>

namespace {

class PostedMessages : public TProbeTest {
protected:
    // The messages of interest, in arrival order.
    std::vector<UINT> arrivals(std::initializer_list<UINT> of) const
    {
        // The outer loop runs over Received, so the result keeps the interleaving of the kinds
        // asked for; a kind listed twice in the list would appear twice.
        std::vector<UINT> out;
        for (const TMessage& m : Probe->Received)
            for (UINT want : of)
                if (m.Msg == want)
                    out.push_back(m.Msg);
        return out;
    }
};

constexpr UINT privateRepaint = 2149;
constexpr UINT privateShow = WM_USER + 1126; // 2174

} // namespace

TEST_F(PostedMessages, ArriveLaterInPostingOrderWithTheirParameters)
{
    ASSERT_TRUE(PostMessage(Probe->Handle(), privateRepaint, 1, 0));
    ASSERT_TRUE(PostMessage(Probe->Handle(), privateShow, 0, 0));
    ASSERT_TRUE(PostMessage(Probe->Handle(), privateRepaint, 3, -7));
    // Posting delivers nothing by itself; only ProcessEvents hands the messages over.
    EXPECT_TRUE(arrivals({privateRepaint, privateShow}).empty());
    ProcessEvents();
    auto got = Probe->Only(privateRepaint);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].WParam, WPARAM(1));
    EXPECT_EQ(got[1].WParam, WPARAM(3));
    EXPECT_EQ(got[1].LParam, LPARAM(-7));
    EXPECT_EQ(arrivals({privateRepaint, privateShow}), (std::vector<UINT>{privateRepaint, privateShow, privateRepaint}));
}

TEST_F(PostedMessages, ArriveAfterTheInputQueuedBeforeThem)
{
    // Asking for the arrow keys lets Down and Up reach the probe as WM_KEYDOWN.
    Probe->DialogCode = DLGC_WANTARROWS;
    PostKeyClick(Probe, Qt::Key_Down);
    PostMouseClick(Probe, TPoint(5, 5));
    PostMessage(Probe->Handle(), privateRepaint, 2, 0);
    PostKeyClick(Probe, Qt::Key_Up);
    ProcessEvents();
    // The posted message lands after the click queued before it and before the Up key queued after
    // it.
    EXPECT_EQ(arrivals({WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP, privateRepaint}),
              (std::vector<UINT>{WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP, privateRepaint, WM_KEYDOWN}));
}

TEST_F(PostedMessages, SentMessagesArriveAtOnceWithTheirResult)
{
    Probe->OnMessage = [](TMessage& m) {
        if (m.Msg == privateRepaint)
            m.Result = LRESULT(m.WParam * 10);
    };
    // Passed on, it gets the default handling's result.
    EXPECT_EQ(SendMessage(Probe->Handle(), privateRepaint, 4, 0), 0);
    Probe->Swallow = {privateRepaint};
    // Once swallowed, the handler's result of WParam times ten comes back: 4 gives 40, and Perform
    // with 5 gives 50. All three calls, the passed-on one included, reached the handler.
    EXPECT_EQ(SendMessage(Probe->Handle(), privateRepaint, 4, 0), 40);
    EXPECT_EQ(Probe->Perform(privateRepaint, 5, 0), 50);
    EXPECT_EQ(Probe->Only(privateRepaint).size(), 3u);
}

TEST_F(PostedMessages, AMessageForAControlThatIsGoneIsDropped)
{
    HWND handle = Probe->Handle();
    PostMessage(handle, privateRepaint, 1, 0);
    delete Probe;
    Probe = nullptr;
    // The message still queued for the deleted probe is dropped rather than delivered.
    ProcessEvents();
    EXPECT_FALSE(PostMessage(handle, privateRepaint, 1, 0));
    EXPECT_EQ(SendMessage(handle, privateRepaint, 1, 0), 0);
    EXPECT_EQ(TWinControl::FindControl(handle), nullptr);
}

TEST_F(PostedMessages, HandlesAreUniqueAndNameTheirControl)
{
    auto* other = new TMessageProbe(Form);
    EXPECT_NE(other->Handle(), Probe->Handle());
    EXPECT_EQ(TWinControl::FindControl(other->Handle()), other);
    EXPECT_TRUE(other->HandleAllocated());
}
