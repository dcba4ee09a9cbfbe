#pragma once
// The result window's tests: the main window, built and shown as the start
// does, with the list focused (pane number 1) and the result window it
// owns.

#include "app/UResult.h"
#include "app/USFTP.h"

#include "MainWindowTest.h"

#include <QStringList>

class TTreeListItem;

class ResultWindowTest : public TMainWindowTest {
protected:
    void SetUp() override;

    // A row added as the search adds it.
    void AddRow(const QString& Name, const QString& Folder, int32_t Kind);
    TTreeListItem* ResultRow(int32_t Index) const;
    int32_t RowCount() const;
    // The names of the rows in list order.
    QStringList Names() const;
    // Selects the rows of the given names, and only those.
    void SelectOnly(const QStringList& RowNames);
    bool Exists(const QString& RelativePath) const;
    // The temporary folder with a trailing "/", as result rows hold it.
    QString Root() const { return DirPath() + QStringLiteral("/"); }
};
