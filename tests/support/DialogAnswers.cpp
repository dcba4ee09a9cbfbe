/*
 * Answers and watches modal dialogs for tests through one responder for the whole process. Queued
 * answers and watch counters feed it, and a 5 ms timer looks at the active modal dialog. The timer
 * either clicks the named button for the oldest answer or fails the test and dismisses a dialog
 * nothing expected. Each answer's record is shared with the test, which reads the title, text and
 * buttons once the dialog has run. Watches and elsewhere handles are shared pointers whose release
 * lowers a counter, and the timer stops itself when nothing keeps it busy.
 */
#include "DialogAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>

namespace {

// The record is shared with the caller of AnswerNextDialog, which reads it after the dialog ran.
struct TPendingAnswer {
    std::shared_ptr<TDialogAnswer> Answer;
    QString ButtonText;
};

// One timer looks at the modal dialog for every answer and watch, so the
// order of answers never depends on which of several timers fires first.
class TDialogResponder {
public:
    static TDialogResponder& Instance()
    {
        static TDialogResponder responder;
        return responder;
    }

    void Queue(TPendingAnswer Pending)
    {
        FQueue.push_back(std::move(Pending));
        Start();
    }
    std::shared_ptr<void> Count(int& Counter)
    {
        ++Counter;
        Start();
        // A null pointer with a deleter: the deleter still runs when the last copy goes, lowering
        // the counter the handle raised.
        return std::shared_ptr<void>(nullptr, [this, &Counter](void*) {
            --Counter;
        });
    }
    void Forget() { FQueue.clear(); }

    int Watches = 0;
    int Elsewhere = 0;

private:
    void Start()
    {
        if (!FTimer) {
            FTimer = new QTimer(qApp);
            FTimer->setInterval(5);
            QObject::connect(FTimer, &QTimer::timeout, [this] { Look(); });
        }
        if (!FTimer->isActive())
            FTimer->start();
    }

    void Look()
    {
        // With nothing queued and no watch the timer stops, and the next Queue or Count starts it
        // again; Elsewhere alone does not keep it running.
        if (FQueue.empty() && Watches == 0) {
            FTimer->stop();
            return;
        }
        QWidget* dialog = QApplication::activeModalWidget();
        // No visible modal dialog yet, so the next tick looks again.
        if (!dialog || !dialog->isVisible())
            return;
        // A queued answer is given even while an elsewhere handle lives; that handle only keeps
        // the watch from failing.
        if (!FQueue.empty()) {
            TPendingAnswer next = std::move(FQueue.front());
            FQueue.pop_front();
            Answer(dialog, next);
        } else if (Watches > 0 && Elsewhere == 0) {
            ADD_FAILURE() << "unexpected dialog: " << DescribeDialog(dialog).toStdString();
            Dismiss(dialog);
        }
    }

    static void Answer(QWidget* Dialog, const TPendingAnswer& Pending)
    {
        TDialogAnswer& answer = *Pending.Answer;
        answer.Title = Dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(Dialog))
            answer.Text = box->text();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : Dialog->findChildren<QAbstractButton*>()) {
            // Mnemonic markers are dropped: "&Yes" matches "Yes", and Buttons reads like "Yes|No".
            // Only the first button with the text is clicked.
            const QString text = b->text().remove(u'&');
            if (!answer.Buttons.isEmpty())
                answer.Buttons += u'|';
            answer.Buttons += text;
            if (text == Pending.ButtonText && !chosen)
                chosen = b;
        }
        if (chosen) {
            answer.Answered = true;
            chosen->click();
        } else {
            ADD_FAILURE() << "the dialog has no button " << Pending.ButtonText.toStdString() << ": "
                          << DescribeDialog(Dialog).toStdString();
            // Closed anyway so the test goes on; Answered stays false.
            Dismiss(Dialog);
        }
    }

    // A message box without an escape button ignores a close.
    static void Dismiss(QWidget* Dialog)
    {
        if (auto* d = qobject_cast<QDialog*>(Dialog))
            d->reject();
        else
            Dialog->close();
    }

    std::deque<TPendingAnswer> FQueue;
    QTimer* FTimer = nullptr;
};

} // namespace

std::shared_ptr<TDialogAnswer> AnswerNextDialog(const QString& ButtonText)
{
    auto answer = std::make_shared<TDialogAnswer>();
    TDialogResponder::Instance().Queue({answer, ButtonText});
    return answer;
}

int TDialogRun::Answered() const
{
    int n = 0;
    for (const auto& a : Answers)
        n += a->Answered ? 1 : 0;
    return n;
}

std::shared_ptr<TDialogRun> AnswerDialogs(const QStringList& ButtonTexts)
{
    auto run = std::make_shared<TDialogRun>();
    // The watch is taken before the answers are queued, so a dialog beyond the run fails the test.
    run->Watch = WatchForUnexpectedDialogs();
    for (const QString& text : ButtonTexts)
        run->Answers.push_back(AnswerNextDialog(text));
    return run;
}

std::shared_ptr<void> WatchForUnexpectedDialogs()
{
    TDialogResponder& r = TDialogResponder::Instance();
    return r.Count(r.Watches);
}

std::shared_ptr<void> DialogHandledElsewhere()
{
    TDialogResponder& r = TDialogResponder::Instance();
    return r.Count(r.Elsewhere);
}

QString DescribeDialog(QWidget* Dialog)
{
    QString text = u'"' + Dialog->windowTitle() + u'"';
    if (auto* box = qobject_cast<QMessageBox*>(Dialog))
        text += u" saying \""_qs + box->text() + u'"';
    QStringList buttons;
    for (QAbstractButton* b : Dialog->findChildren<QAbstractButton*>())
        buttons << b->text().remove(u'&');
    return text + u" with buttons "_qs + buttons.join(u'|');
}

void ForgetDialogAnswers() { TDialogResponder::Instance().Forget(); }
