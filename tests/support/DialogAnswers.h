#pragma once
// Modal dialogs in tests: answers given in order by a button's text, and
// watches under which any other dialog fails the test at once with what it
// said (and is closed, so that the test goes on instead of hanging).

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

// One answer to the next modal dialog: once it runs, its button whose text
// (without "&") is the answer's is clicked, and what the dialog said is
// recorded.
struct TDialogAnswer {
    bool Answered = false;
    QString Title;
    QString Text;
    QString Buttons; // the button texts, separated by "|"
};
// Queues an answer behind those not given yet.
std::shared_ptr<TDialogAnswer> AnswerNextDialog(const QString& ButtonText);

// A run of answers, queued at once and given in order.
struct TDialogRun {
    std::vector<std::shared_ptr<TDialogAnswer>> Answers;
    // While the run lives, a dialog beyond its answers fails the test.
    std::shared_ptr<void> Watch;

    int Answered() const;
};
std::shared_ptr<TDialogRun> AnswerDialogs(const QStringList& ButtonTexts);

// While one lives, a modal dialog that no queued answer and no other
// handler (OnNextWindow) waits for fails the test.
std::shared_ptr<void> WatchForUnexpectedDialogs();

class TNoDialogGuard {
public:
    TNoDialogGuard() : FWatch(WatchForUnexpectedDialogs()) {}

private:
    std::shared_ptr<void> FWatch;
};

// Held by code that handles the next dialog its own way: the watch leaves
// dialogs alone while one lives.
std::shared_ptr<void> DialogHandledElsewhere();

// The dialog's title, text and buttons, for a failure message.
QString DescribeDialog(QWidget* Dialog);

// Drops the answers a test queued but did not use, so they never answer
// the next test's dialogs.
void ForgetDialogAnswers();
