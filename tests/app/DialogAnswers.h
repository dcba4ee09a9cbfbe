#pragma once
// Answers a run of modal dialogs in order: the next answer is armed only
// once the one before it has clicked, so each dialog gets its own.

#include "support/WclTest.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

struct TDialogRun {
    // The answers armed so far, in order; each fills in when it clicks.
    std::vector<std::shared_ptr<TDialogAnswer>> Answers;

    int Answered() const
    {
        int n = 0;
        for (const auto& a : Answers)
            n += a->Answered ? 1 : 0;
        return n;
    }
};

inline std::shared_ptr<TDialogRun> AnswerDialogs(const QStringList& ButtonTexts)
{
    auto run = std::make_shared<TDialogRun>();
    if (ButtonTexts.isEmpty())
        return run;
    run->Answers.push_back(AnswerNextDialog(ButtonTexts[0]));
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, [run, timer, ButtonTexts] {
        if (!run->Answers.back()->Answered)
            return;
        if (qsizetype(run->Answers.size()) >= ButtonTexts.size()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        run->Answers.push_back(AnswerNextDialog(ButtonTexts[qsizetype(run->Answers.size())]));
    });
    timer->start();
    return run;
}
