/*
 * Checks that an exception thrown by an event handler stops at the message boundary. It is shown
 * in an error box titled with the application title, or handed to Application->OnException when
 * that is set, or dropped silently for EAbort. In every case the control keeps working afterwards.
 * MouseClick, KeyClick and PostMessage drive the handlers, and AnswerNextDialog is armed before
 * each action so the expected box is answered and its text recorded.
 */
#include "MessageProbe.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/WinApi.h"

#include <QApplication>

#include <stdexcept>

namespace {

using ExceptionBoundary = TProbeTest;

} // namespace

TEST_F(ExceptionBoundary, ErrorInAClickHandlerShowsTheErrorBox)
{
    int after = 0;
    Probe->OnClick = [](TObject*) { throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal")); };
    // OnMouseUp counts the releases that reach the handler; the throw in OnClick must keep that
    // count at zero.
    Probe->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++after; };
    auto answer = AnswerNextDialog(QStringLiteral("OK"));
    MouseClick(Probe, TPoint(10, 10));
    EXPECT_TRUE(answer->Answered);
    // The box adds a full stop to a message that lacks one, so "modal" becomes "modal.".
    EXPECT_EQ(answer->Text, QStringLiteral("Cannot make a visible window modal."));
    EXPECT_EQ(answer->Title, Application->Title());
    // The error left the window procedure; the rest of the release was skipped.
    EXPECT_EQ(after, 0);
    // The control works on.
    Probe->OnClick = nullptr;
    MouseClick(Probe, TPoint(10, 10));
    EXPECT_EQ(after, 1);
}

TEST_F(ExceptionBoundary, OnExceptionReceivesErrorsInsteadOfTheBox)
{
    QString seen;
    TObject* sender = nullptr;
    Application->OnException = [&](TObject* Sender, const std::exception& E) {
        sender = Sender;
        auto* e = dynamic_cast<const Exception*>(&E);
        seen = e ? e->Message() : QString::fromUtf8(E.what());
    };
    Probe->OnKeyDown = [](TObject*, WORD&, TShiftState) { throw EListError(QStringLiteral("List index out of bounds (5)")); };
    Probe->SetFocus();
    KeyClick(Probe, Qt::Key_Q);
    // The handler is cleared before the checks, so it cannot outlive seen and sender, which it
    // captures by reference.
    Application->OnException = nullptr;
    EXPECT_EQ(seen, QStringLiteral("List index out of bounds (5)"));
    EXPECT_EQ(sender, Probe);
}

TEST_F(ExceptionBoundary, PostedMessageErrorsAndForeignExceptionsAreCaughtToo)
{
    Probe->OnMessage = [](TMessage& m) {
        if (m.Msg == WM_USER + 1)
            throw std::runtime_error("disk on fire");
    };
    auto answer = AnswerNextDialog(QStringLiteral("OK"));
    PostMessage(Probe->Handle(), WM_USER + 1, 0, 0);
    ProcessEvents();
    EXPECT_TRUE(answer->Answered);
    // std::runtime_error is not an Exception, so its what() text is shown, with the same full stop
    // added.
    EXPECT_EQ(answer->Text, QStringLiteral("disk on fire."));
}

TEST_F(ExceptionBoundary, AbortIsSilentAndTextsEndingInPunctuationKeepIt)
{
    Probe->OnClick = [](TObject*) { throw EAbort(QStringLiteral("stop")); };
    MouseClick(Probe, TPoint(10, 10));
    // EAbort shows no box, so no modal widget is active after the click.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    Probe->OnClick = [](TObject*) { throw Exception(QStringLiteral("File or Directory not found!")); };
    auto answer = AnswerNextDialog(QStringLiteral("OK"));
    MouseClick(Probe, TPoint(10, 10));
    EXPECT_EQ(answer->Text, QStringLiteral("File or Directory not found!"));
}
