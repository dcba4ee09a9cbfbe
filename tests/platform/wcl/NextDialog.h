#pragma once
// Acts on the next modal dialog once it runs: for answers that need more
// than a click on a button (keys, typing, closing the window).

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

inline std::shared_ptr<bool> OnNextDialog(std::function<void(QWidget* Dialog)> Act)
{
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, done, Act] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        *done = true;
        Act(dialog);
    });
    QTimer::singleShot(10000, timer, [timer] { timer->deleteLater(); });
    timer->start();
    return done;
}

// The dialog's buttons from left to right.
inline std::vector<QAbstractButton*> ButtonsInRow(QWidget* Dialog)
{
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : Dialog->findChildren<QAbstractButton*>())
        if (b->isVisible())
            buttons.push_back(b);
    std::sort(buttons.begin(), buttons.end(), [Dialog](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(Dialog, QPoint(0, 0)).x() < b->mapTo(Dialog, QPoint(0, 0)).x();
    });
    return buttons;
}
