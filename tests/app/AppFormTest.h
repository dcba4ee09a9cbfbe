#pragma once
// Fixture for one of the application's secondary windows: the form is made
// on the shown test form, and Run shows it modally with an answer that acts
// once it is up.

#include "support/WclTest.h"
#include "support/BoundedWait.h"

#include <QTest>
#include <QTimer>

#include <functional>

template <typename TFrm>
class TAppFormTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Frm = new TFrm(Form);
        Frm->AfterConstruction();
    }
    TModalResult Run(std::function<void()> Answer)
    {
        QTimer::singleShot(0, [this, Answer] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(Frm->Widget(), WaitLimitMs));
            Answer();
        });
        return Frm->ShowModal();
    }
    TFrm* Frm = nullptr;
};
