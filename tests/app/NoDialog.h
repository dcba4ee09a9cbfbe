#pragma once
// Fails the test when a modal dialog shows while the guard lives, and
// closes it so that the test goes on.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

class TNoDialogGuard {
public:
    TNoDialogGuard()
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "unexpected dialog: " << dialog->windowTitle().toStdString();
                dialog->close();
            }
        });
        FTimer.start();
    }

private:
    QTimer FTimer;
};
