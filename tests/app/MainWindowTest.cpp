/*
 * Implements the main window fixture and the recording launcher. SetUp gives each test two fresh
 * temporary folders, one listed and one for the bookmark database, and builds the data module
 * before the form. TearDown frees the form before the data module, clears their globals and drains
 * events before the folders go. The helpers make files and folders by paths relative to the listed
 * folder, list a folder again, find rows by the text of cell 0 and click the list. The launcher is
 * a shell script, first on PATH, that writes its environment and first argument into files beside
 * it.
 */
#include "MainWindowTest.h"
#include "support/BoundedWait.h"

#include "app/UDmData.h"
#include "app/USFTP.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/wcl/TApplication.h"
#include "treelist/TreeListView.h"

#include <QDir>
#include <QFile>

void TMainWindowTest::SetUp()
{
    Dir = std::make_unique<TTemporaryFolder>();
    ASSERT_TRUE(Dir->isValid());
    StopOperation = false;
    // The bookmark database lies in a folder of its own, apart from the listing.
    DbDir = std::make_unique<TTemporaryFolder>();
    ASSERT_TRUE(DbDir->isValid());
    Application->CreateForm(DMData);
    // The database path gets a trailing delimiter and is set before the form is created, so
    // anything the form reads from the data module already points at DbDir.
    DMData->MYAPPPATH = DbDir->path() + QLatin1Char('/');
    Application->CreateForm(FrmSFTP);
    Form = FrmSFTP;
    Form->IsExplorer = true;
    Form->SetCaption(QStringLiteral("Tessaral"));
    Form->FormShow(Application);
    Form->OpenLocalDir(DirPath(), QString());
    ShowAndActivate(Form);
    ProcessEvents();
}

void TMainWindowTest::TearDown()
{
    // The globals are set to null as well, so the next SetUp starts from empty pointers.
    delete Form;
    Form = nullptr;
    FrmSFTP = nullptr;
    delete DMData;
    DMData = nullptr;
    ProcessEvents();
    Dir.reset();
    DbDir.reset();
}

QString TMainWindowTest::DirPath() const
{
    return QDir::cleanPath(Dir->path());
}

QString TMainWindowTest::PathOf(const QString& Name) const
{
    return DirPath() + QLatin1Char('/') + Name;
}

QString TMainWindowTest::MakeFile(const QString& Name, int64_t Size, int32_t Attr) const
{
    const QString path = PathOf(Name);
    // Missing parent folders are made first, so Name may hold delimiters.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizing the new, empty file gives it Size bytes.
    EXPECT_TRUE(file.resize(Size));
    file.close();
    if (Attr != 0) {
        EXPECT_EQ(FileSetAttr(path, Attr), 0);
    }
    return path;
}

QString TMainWindowTest::MakeFolder(const QString& Name, int32_t Attr) const
{
    const QString path = PathOf(Name);
    EXPECT_TRUE(QDir().mkpath(path));
    if (Attr != 0) {
        EXPECT_EQ(FileSetAttr(path, Attr), 0);
    }
    return path;
}

bool TMainWindowTest::KeepsDosAttributes() const
{
    const QString probe = MakeFile(QStringLiteral("attribute probe"));
    // The result of setting the bit is not checked: a failed set simply reads back as not kept.
    FileSetAttr(probe, faArchive);
    const bool kept = (FileGetAttr(probe) & faArchive) != 0;
    QFile::remove(probe);
    return kept;
}

void TMainWindowTest::ListDir(const QString& SubFolder, const QString& SelectedName)
{
    Form->OpenLocalDir(SubFolder.isEmpty() ? DirPath() : PathOf(SubFolder), SelectedName);
    ProcessEvents();
}

TTreeListView* TMainWindowTest::List() const
{
    return Form->FileViewLocalNew;
}

QStringList TMainWindowTest::RowNames() const
{
    QStringList names;
    TTreeListItems* rows = List()->Items();
    for (int32_t i = 0; i < rows->Count(); ++i)
        names << rows->Items(i)->RecordItemsText(0);
    return names;
}

TTreeListItem* TMainWindowTest::Row(const QString& Name) const
{
    TTreeListItems* rows = List()->Items();
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (rows->Items(i)->RecordItemsText(0) == Name)
            return rows->Items(i);
    return nullptr;
}

TPoint TMainWindowTest::RowPoint(TTreeListItem* Row) const
{
    const TRect bounds = Row->getBounds(0);
    // 40 pixels in from the name cell's left edge, halfway down the row.
    return TPoint(bounds.Left + 40, (bounds.Top + bounds.Bottom) / 2);
}

void TMainWindowTest::FocusList(TTreeListItem* Row)
{
    TTreeListView* list = List();
    // Without a row, the click lands at the horizontal middle, 30 pixels above the list's bottom
    // edge, which is the empty area below the rows when the list holds only a few.
    const TPoint at = Row ? RowPoint(Row) : TPoint(list->ClientWidth() / 2, list->ClientHeight() - 30);
    MouseClick(list, at);
    ProcessEvents();
}

// Record is built from Bin, which must stay declared before it so that it is constructed first;
// PATH is saved before it is changed.
TRecordingLauncher::TRecordingLauncher() : OldPath(qgetenv("PATH")), Record(Bin.filePath(QStringLiteral("opened")))
{
    EXPECT_TRUE(Bin.isValid());
    QFile launcher(Bin.filePath(QStringLiteral("xdg-open")));
    EXPECT_TRUE(launcher.open(QIODevice::WriteOnly));
    // Written aside and moved, so the record appears complete.
    const QByteArray record = Record.toUtf8();
    // The environment first: env prints it whole, one variable a line.
    launcher.write("#!/bin/sh\nenv > \"" + record + ".env\"\nprintf '%s' \"$1\" > \"" + record + ".part\" && mv \"" + record +
                   ".part\" \"" + record + "\"\n");
    launcher.close();
    // Owner-only permissions, with the execute bit so the script can run.
    launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Bin goes in front of the old PATH, so this xdg-open is found before any other.
    qputenv("PATH", Bin.path().toUtf8() + ':' + OldPath);
}

TRecordingLauncher::~TRecordingLauncher()
{
    qputenv("PATH", OldPath);
}

QString TRecordingLauncher::Opened()
{
    // The result is empty when the record does not appear within the wait's bound.
    if (!WaitUntil([this] { return QFile::exists(Record); }, "the desktop launcher to run"))
        return QString();
    QFile opened(Record);
    if (!opened.open(QIODevice::ReadOnly))
        return QString();
    const QString argument = QString::fromUtf8(opened.readAll());
    // Removing the record makes the next call wait for the next run; the ".env" file stays, so
    // Environment still reads the last run's values.
    opened.remove();
    return argument;
}

QString TRecordingLauncher::Environment(const QByteArray& Name) const
{
    QFile environment(Record + QStringLiteral(".env"));
    if (!environment.open(QIODevice::ReadOnly))
        return QStringLiteral("<no record>");
    for (const QByteArray& line : environment.readAll().split('\n'))
        if (line.startsWith(Name + '='))
            return QString::fromUtf8(line.mid(Name.size() + 1));
    return QStringLiteral("<unset>");
}
