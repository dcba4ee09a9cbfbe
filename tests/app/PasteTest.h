#pragma once
// The main window's fixture for Paste: a copy list made as Copy or Cut of
// chosen rows makes it, Paste run to the end of its worker, the log's lines
// and the selected row read back.

#include "MainWindowTest.h"
#include "app/MessagePasses.h"
#include "support/BoundedWait.h"
#include "support/DialogAnswers.h"
#include "support/PrintQString.h"

#include "app/FileViewForm.h"
#include "app/USFTP.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/FileDate.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TDateTime.h"
#include "platform/rtl/TStrings.h"
#include "platform/rtl/TThread.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TProgressBar.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TreeListView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>


inline QByteArray Content(qint64 size, char seed)
{
    QByteArray data(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(seed + i % 97);
    return data;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void Write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// A moment whose packed file date is known.
inline const TDateTime FixedMoment = EncodeDate(2026, 3, 14) + EncodeTime(15, 9, 26, 500);

class PasteTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        if (!fmFileView) {
            fmFileView = new TfmFileView(Application);
            FOwnLog = true;
        }
        SetNowSource([] { return FixedMoment; });
        CopyRunning = false;
    }
    void TearDown() override
    {
        TMainWindowTest::TearDown();
        if (FOwnLog) {
            delete fmFileView;
            fmFileView = nullptr;
        }
        SetNowSource(nullptr);
        CopyRunning = false;
    }

    QString Stamp() const { return IntToStr(DateTimeToFileDate(FixedMoment)); }

    // Puts entries in the copy list as Copy (or Cut) of rows in Folder
    // would, and lists ListFolder with the pane focused.
    void CopyList(const QString& Folder, const QStringList& Names, bool Cut, const QString& ListFolder = {})
    {
        Form->FilesForCopy.clear();
        for (const QString& name : Names) {
            const QString path = PathOf(Folder.isEmpty() ? name : Folder + u'/' + name);
            Form->FilesForCopy.push_back({path, QFileInfo(path).isDir() ? u"1"_qs : u"0"_qs, name});
        }
        Form->IsCut = Cut;
        ListDir(ListFolder);
        Form->FocusedView = 1;
    }

    // Runs Paste and waits until its worker has ended, handling events
    // (the worker's synchronous calls among them) meanwhile.
    void Paste()
    {
        Form->AcPasteExecute(nullptr);
        WaitForWorker();
    }
    void WaitForWorker()
    {
        TThread* worker = Form->FActivityDialogThread;
        ASSERT_NE(worker, nullptr);
        ASSERT_TRUE(WaitUntil([worker] { return worker->Finished(); }, "the Paste worker to end"));
        ProcessEvents();
    }

    QStringList LogLines() const
    {
        QStringList lines;
        TStrings* log = fmFileView->Memo->Lines();
        for (int32_t i = 0; i < log->Count(); ++i)
            lines << log->Strings(i);
        return lines;
    }

    // The hidden entries of a folder: the temporary files of copies.
    QStringList HiddenNames(const QString& Folder) const
    {
        return QDir(PathOf(Folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .filter(QRegularExpression(u"^\\."_qs));
    }

    QString SelectedName() const
    {
        TTreeListItem* item = Form->GetSelectedItem(List());
        return item ? item->RecordItemsText(0) : QString();
    }

    bool FOwnLog = false;
};

