#pragma once
// Every test of a program starts from the same state, whatever the tests
// before it in the same process did or failed to undo: after each test the
// process state it changed is set back (a failure of that test, naming what
// it left), as is anything it left in the temporary folder, and what a
// test may leave set by design (the application ended
// by closing its main window, a fault hook, a test clock, unused dialog
// answers) is reset.

#include "ProcessState.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

class TCleanTestState : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    TProcessState FAtStart;
    QList<QByteArray> FTemporaryAtStart;
};
