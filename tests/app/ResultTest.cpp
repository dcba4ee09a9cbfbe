/*
 * Fixture helpers for the result window tests. SetUp builds the main window, requires a result
 * window, focuses the list, and roots result rows at the temporary folder. The other helpers read
 * rows by index straight from the window's tree list view.
 */
#include "ResultTest.h"

#include "support/WclTest.h"
#include "treelist/TreeListView.h"

#include <QFileInfo>

void ResultWindowTest::SetUp()
{
    TMainWindowTest::SetUp();
    ASSERT_TRUE(FrmResult);
    FocusList();
    // Several result commands act only when pane 1 is focused, so every test starts from that
    // state.
    ASSERT_EQ(FrmSFTP->FocusedView, 1);
    // Rows lie beneath the temporary folder, as a search of it finds them.
    FrmResult->SearchRoot = Root();
}

void ResultWindowTest::AddRow(const QString& Name, const QString& Folder, int32_t Kind)
{
    FrmResult->TreeListViewResultAddItem(Name, Folder, Kind);
}

TTreeListItem* ResultWindowTest::ResultRow(int32_t Index) const
{
    return FrmResult->TreeListViewResult->Items()->Get(Index);
}

int32_t ResultWindowTest::RowCount() const
{
    return FrmResult->TreeListViewResult->Items()->Count();
}

QStringList ResultWindowTest::Names() const
{
    QStringList names;
    for (int32_t i = 0; i < RowCount(); ++i)
        names << ResultRow(i)->RecordItemsText(0);
    return names;
}

void ResultWindowTest::SelectOnly(const QStringList& RowNames)
{
    for (int32_t i = 0; i < RowCount(); ++i)
        ResultRow(i)->SetSelected(RowNames.contains(ResultRow(i)->RecordItemsText(0)));
}

bool ResultWindowTest::Exists(const QString& RelativePath) const
{
    return QFileInfo::exists(PathOf(RelativePath));
}
