#pragma once
// Acts on the next modal dialog or popup menu once it shows: for answers
// that need more than a click on a button (keys, typing, closing the
// window), and for looking at a menu's entries.

#include "support/BoundedWait.h"
#include "support/DialogAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Runs Act on the window Find gives once it is visible; the flag tells
// whether it did.
inline std::shared_ptr<bool> OnNextWindow(std::function<QWidget*()> Find, std::function<void(QWidget*)> Act)
{
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    // Until it acts (or gives up), the window is this handler's.
    QObject::connect(timer, &QTimer::timeout, [timer, done, Find, Act, mine = DialogHandledElsewhere()] {
        QWidget* window = Find();
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        *done = true;
        Act(window);
    });
    QTimer::singleShot(WaitLimitMs, timer, [timer] { timer->deleteLater(); });
    timer->start();
    return done;
}

// A dialog gives the focus to its first control a little after it shows; a
// busy machine can make that late, so keys wait for it (for a second at most).
inline std::shared_ptr<bool> OnNextDialog(std::function<void(QWidget* Dialog)> Act)
{
    auto polls = std::make_shared<int>(0);
    return OnNextWindow(
        [polls]() -> QWidget* {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || (!dialog->focusWidget() && ++*polls < 200))
                return nullptr;
            return dialog;
        },
        std::move(Act));
}

inline std::shared_ptr<bool> OnNextMenu(std::function<void(QMenu* Menu)> Act)
{
    return OnNextWindow([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                        [Act](QWidget* menu) { Act(static_cast<QMenu*>(menu)); });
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
