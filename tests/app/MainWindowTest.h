#pragma once
// Test fixture of the main window: built as the program's start builds it
// (the application creates it, one pane, caption, the first show-handler
// run), with the list filled from a fresh temporary folder, then shown and
// active. Everything is freed after each test.

#include "support/WclTest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include "support/TemporaryFolder.h"

#include <cstdint>
#include <memory>

class TFrmSFTP;
class TTreeListItem;
class TTreeListView;

// A desktop launcher (xdg-open) of our own, first on PATH while it lives,
// that records what it was asked to open.
class TRecordingLauncher {
public:
    TRecordingLauncher();
    ~TRecordingLauncher();
    // Waits for the launcher to run and returns its argument (empty when it
    // did not run); the next call waits for the next run.
    QString Opened();
    // The environment variable Name as the launcher's last run had it,
    // "<unset>" when it had none; read after Opened.
    QString Environment(const QByteArray& Name) const;

private:
    TTemporaryFolder Bin;
    QByteArray OldPath;
    QString Record;
};

class TMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary folder the list shows at the start, without a trailing
    // delimiter.
    QString DirPath() const;
    // A path inside it (Name may hold delimiters: "sub/file.txt").
    QString PathOf(const QString& Name) const;
    // Creates a file of Size bytes inside the folder and gives it the
    // attributes (faReadOnly, faHidden, faSysFile, faArchive) when Attr is
    // not 0; returns its full path.
    QString MakeFile(const QString& Name, int64_t Size = 0, int32_t Attr = 0) const;
    // Creates a folder (with its missing parents) and gives it Attr.
    QString MakeFolder(const QString& Name, int32_t Attr = 0) const;
    // Whether this folder's file system keeps the hidden, system and archive
    // bits (extended user attributes).
    bool KeepsDosAttributes() const;

    // Lists the temporary folder (or a folder inside it) again.
    void ListDir(const QString& SubFolder = QString(), const QString& SelectedName = QString());
    // The list's rows, their names (cell 0) in display order, and the row
    // named Name (nullptr when none).
    TTreeListView* List() const;
    QStringList RowNames() const;
    TTreeListItem* Row(const QString& Name) const;
    // The client point in the middle of the row's name cell.
    TPoint RowPoint(TTreeListItem* Row) const;

    // Gives the list the input focus with a click on its empty area below
    // the rows (or on Row), so the pane number becomes 1.
    void FocusList(TTreeListItem* Row = nullptr);

    TFrmSFTP* Form = nullptr;
    std::unique_ptr<TTemporaryFolder> Dir;
    // The executable's folder as the data module sees it: the bookmark database's place.
    std::unique_ptr<TTemporaryFolder> DbDir;
};
