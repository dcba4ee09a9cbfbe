#pragma once
// After a Stop: the file list has the keyboard. Home and then Down, posted
// to whatever has the focus and handled from the event queue, select the
// list's first and then its second row.

#include "support/WclTest.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TreeListView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

inline void ExpectKeysReachTheList(TTreeListView* List)
{
    // The window is active again (the command's dialogs have closed), and
    // its focus is where the keyboard goes.
    ProcessEvents();
    QApplication::setActiveWindow(List->Widget()->window());
    ProcessEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(focus->isVisible());
    EXPECT_EQ(focus, List->Widget());
    ASSERT_GE(List->Items()->Count(), 2);
    for (const auto& [key, row] : {std::pair{Qt::Key_Home, 0}, std::pair{Qt::Key_Down, 1}}) {
        SCOPED_TRACE("key " + std::to_string(key));
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
        ProcessEvents();
        EXPECT_EQ(List->Selected(), List->Items()->Get(row)) << "after key " << key;
        if (::testing::Test::HasFailure())
            return;
    }
}
