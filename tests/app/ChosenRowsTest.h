#pragma once
// The main window's fixture with rows chosen as the user does: the list
// gets the focus (pane number 1), then the named rows are selected.

#include "MainWindowTest.h"

#include "treelist/TTreeListItem.h"

class TChosenRowsTest : public TMainWindowTest {
protected:
    void Choose(const QStringList& Names)
    {
        FocusList();
        for (const QString& name : Names) {
            ASSERT_TRUE(Row(name)) << name.toStdString();
            Row(name)->SetSelected(true);
        }
    }
};
