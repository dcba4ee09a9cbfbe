// File and folder copies for Paste. They run on the user-interface thread
// (the folder copy, inside the Paste worker's synchronous call) and on the
// Paste worker (a single file): captions and the bar are always set on the
// user-interface thread, and only there are pending messages processed.

#include "app/USFTP.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/FindFile.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SymLink.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TStrings.h"
#include "platform/rtl/TThread.h"
#include "platform/wcl/MessageDlg.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TProgressBar.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t CopyBlockSize = 0xF000;

// The Paste worker is a TThread; the user-interface thread is not.
bool OnUserInterfaceThread()
{
    return TThread::CurrentThread() == nullptr;
}

// Runs at once on the user-interface thread, through a synchronous call from
// the worker.
void OnUserInterface(const std::function<void()>& Work)
{
    TThread::Synchronize(TThread::CurrentThread(), Work);
}

void ProcessPendingMessages()
{
    if (OnUserInterfaceThread())
        Application->ProcessMessages();
}

bool AskToContinue(const QString& Msg)
{
    return MessageDlg(Msg + u"\n\rCONTINUE?"_qs, mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0, mbNo) == mrYes;
}

void AddLogLine(TMemo* LogMemo, const QString& Line)
{
    if (LogMemo)
        LogMemo->Lines()->Add(Line);
}

void HideBar(TProgressBar* Bar)
{
    if (Bar)
        Bar->Hide();
}

// A folder path as the folder copy takes it: trimmed, without one trailing
// delimiter (the root keeps its own).
QString FolderArgument(const QString& Path)
{
    return ExcludeTrailingPathDelimiter(Trim(Path));
}

// Whether Target is Folder itself or lies anywhere below it, links resolved;
// a part of Target that does not exist yet is taken as written.
bool LiesWithin(const QString& Target, const QString& Folder)
{
    const QString folder = RealPath(Folder);
    if (folder.isEmpty())
        return false;
    QString existing = ExcludeTrailingPathDelimiter(ExpandFileName(Target));
    QString rest;
    while (!DirectoryExists(existing)) {
        const QString parent = ExtractFileDir(existing);
        if (parent == existing)
            return false;
        rest = PathDelim + ExtractFileName(existing) + rest;
        existing = parent;
    }
    const QString target = RealPath(existing) + rest;
    return target == folder || target.startsWith(IncludeTrailingPathDelimiter(folder));
}

} // namespace

QString CopyFileWithProgress(const QString& Source, const QString& Target, TProgressBar* Bar, TLabel* FromLabel,
                             TLabel* ToLabel)
{
    QString result;
    std::unique_ptr<TFileStream> source;
    std::unique_ptr<TFileStream> target;
    try {
        if (FromLabel || ToLabel)
            OnUserInterface([&] {
                if (FromLabel)
                    FromLabel->SetCaption(Source);
                if (ToLabel)
                    ToLabel->SetCaption(Target);
            });
        source = std::make_unique<TFileStream>(Source, fmOpenRead | fmShareExclusive);
        source->SetPosition(0);
        const int64_t size = source->Size();
        const int32_t blockSize = size <= CopyBlockSize ? int32_t(size) : CopyBlockSize;
        std::vector<char> buffer(static_cast<size_t>(blockSize));
        // The source is still open without sharing, so a target that is the
        // source itself is refused here, before it is emptied.
        target = std::make_unique<TFileStream>(Target, fmCreate | fmShareExclusive);
        if (Bar)
            OnUserInterface([&] {
                Bar->SetMax(100);
                Bar->SetPosition(0);
            });
        ProcessPendingMessages();

        int64_t remaining = size;
        while (CopyRunning && remaining != 0) {
            const int32_t n = remaining < blockSize ? int32_t(remaining) : blockSize;
            source->ReadBuffer(buffer.data(), n);
            target->WriteBuffer(buffer.data(), n);
            remaining -= n;
            if (Bar) {
                const auto percent = int32_t(std::lround(double(source->Position()) / double(size) * 100.0));
                OnUserInterface([&] { Bar->SetPosition(percent); });
            }
            ProcessPendingMessages();
        }
    } catch (const Exception& E) {
        result = E.Message();
    } catch (const std::exception& E) {
        result = QString::fromLocal8Bit(E.what());
    }
    source.reset();
    target.reset();
    return result;
}

bool ForceLocalDirectories(const QString& Dir)
{
    if (DirectoryExists(Dir))
        return true;
    const QString parent = ExtractFileDir(Dir);
    if (parent == Dir)
        return false;
    return ForceLocalDirectories(parent) && CreateDir(Dir);
}

bool CopyLocalDirectory(QString Source, QString Target, const QString& Mask, TMemo* LogMemo, TProgressBar* Bar,
                        bool Ask)
{
    bool result = true;
    if (!CopyRunning)
        return result;

    Source = FolderArgument(Source);
    if (Source.isEmpty() || !DirectoryExists(Source))
        return result;
    Target = FolderArgument(Target);
    if (Target.isEmpty())
        return result;

    // A copy into the folder's own tree would find its own new folders and
    // copy them again without end.
    if (LiesWithin(Target, Source)) {
        AddLogLine(LogMemo, u"Cannot copy a folder into itself: "_qs + Target);
        return false;
    }

    if (!DirectoryExists(Target) && !ForceLocalDirectories(Target)) {
        AddLogLine(LogMemo, u"Cannot create folder "_qs + Target);
        if (Ask && !AskToContinue(u"Cannot create folder:\n\r"_qs + Target)) {
            HideBar(Bar);
            return false;
        }
        result = false;
    }

    TLabel* fromLabel = FrmSFTP ? FrmSFTP->LLocalFile : nullptr;
    TLabel* toLabel = FrmSFTP ? FrmSFTP->LRemoteFile : nullptr;
    TSearchRec sr;
    struct Closer {
        TSearchRec& Rec;
        ~Closer() { FindClose(Rec); }
    } closer{sr};
    for (int32_t found = FindFirst(Source + PathDelim + Mask, faAnyFile, sr); found == 0 && CopyRunning;
         found = FindNext(sr)) {
        if (sr.Name == u"." || sr.Name == u"..")
            continue;
        const QString from = Source + PathDelim + sr.Name;
        const QString to = Target + PathDelim + sr.Name;
        QString err;
        if ((sr.Attr & faDirectory) && (sr.Attr & faSymLink)) {
            // A link to a folder is copied as a link: the copy never enters
            // what lies outside the chosen tree.
            try {
                CopySymLink(from, to);
            } catch (const Exception& E) {
                err = E.Message();
            }
        } else if (sr.Attr & faDirectory) {
            if (!CopyLocalDirectory(from, to, Mask, LogMemo, Bar, Ask))
                result = false;
        } else {
            err = CopyFileWithProgress(from, to, Bar, fromLabel, toLabel);
        }
        if (!err.isEmpty()) {
            AddLogLine(LogMemo, err);
            if (Ask && !AskToContinue(err)) {
                CopyRunning = false;
                HideBar(Bar);
                return false;
            }
            result = false;
        }
        ProcessPendingMessages();
    }
    return result;
}
