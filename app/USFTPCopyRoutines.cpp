// File and folder copies for Paste. They run on the user-interface thread
// (the folder copy, inside the Paste worker's synchronous call) and on the
// Paste worker (a single file): captions and the bar are always set on the
// user-interface thread, and only there are pending messages processed.

#include "app/USFTP.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/FileIdentity.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/FindMask.h"
#include "platform/rtl/FolderEntries.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SymLink.h"
#include "platform/rtl/SysError.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TFolderHandle.h"
#include "platform/rtl/TSaveFileStream.h"
#include "platform/rtl/TStrings.h"
#include "platform/rtl/TThread.h"
#include "platform/wcl/MessageDlg.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TPaintThrottle.h"
#include "platform/wcl/TProgressBar.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int32_t CopyBlockSize = 0xF000;
// The most blocks the worker hands the kernel at once: 960 KiB, under a
// millisecond with the file in the cache and under 50 ms at 20 MB/s.
constexpr int64_t MaxBlocksPerStep = 16;

// The log line's end, and the file error, for a source that another
// program changed while it was copied.
const QString SourceChangedDuringTheCopy = QStringLiteral(" changed during the copy and was not copied");
// The same for a folder the copy made, which another program replaced
// before the copy went into it.
const QString TargetChangedDuringTheCopy = QStringLiteral(" changed during the copy and was not copied into");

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

// The blocks copied between two looks at the copying flag and the bar. The
// user-interface thread processes messages after every block. The worker
// processes none, and a kernel call per block costs it a third more than
// one call over a large file: it moves as many blocks at once as one
// percent of the file holds, so that the bar still shows every percent, up
// to a step that Stop still ends at once.
int32_t StepBytes(int64_t Size)
{
    if (OnUserInterfaceThread())
        return CopyBlockSize;
    return int32_t(std::clamp<int64_t>(Size / 100 / CopyBlockSize, 1, MaxBlocksPerStep) * CopyBlockSize);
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

// How one file copy reaches its two ends: the source to open, the target to
// create, and what the source's name leads to now.
struct TFileCopyEnds {
    std::function<std::unique_ptr<TFileStream>()> OpenSource;
    std::function<std::unique_ptr<TSaveFileStream>()> CreateTarget;
    std::function<TFileIdentity()> SourceNow;
};

// The source's name still leads to the file that was opened, and that file
// was read to its end as it was at the start: no other program wrote,
// shortened or replaced it meanwhile.
bool SourceUnchanged(const TFileIdentity& Opened, const TFileIdentity& AtEnd, int64_t Read,
                     const TFileIdentity& NamedNow)
{
    return SameFileState(AtEnd, Opened) && AtEnd.Size == Read && SameFile(NamedNow, Opened);
}

// Puts the finished copy in the target's place. When another program took
// the name meanwhile, or changed the file the user agreed to replace, what
// is there now is asked about. False when it stays.
bool PutInPlace(TSaveFileStream& Target, uint32_t Mode, const TAskReplace& AskReplace)
{
    while (!Target.Commit(Mode)) {
        Target.AcceptTarget();
        if (Target.Target().Size >= 0 && !(AskReplace && AskReplace(Target.FileName())))
            return false;
    }
    return true;
}

// Puts a link's copy in place with Place, over Expected; whatever another
// program puts under the name meanwhile is asked about, and replaced only on
// Yes. False when the name keeps what it holds.
bool PlaceLinkAsked(const std::function<bool(const TFileIdentity&)>& Place, const std::function<TFileIdentity()>& NameNow,
                    TFileIdentity Expected, const QString& NewLink, const TAskReplace& AskReplace)
{
    while (!Place(Expected)) {
        Expected = NameNow();
        if (Expected.Size >= 0 && !(AskReplace && AskReplace(NewLink)))
            return false;
    }
    return true;
}

// One file copy, whichever way its two ends are reached.
QString CopyFileBetween(const QString& Source, const QString& Target, const TFileCopyEnds& Ends,
                        const TFileIdentity* Expected, const TAskReplace& AskReplace, TProgressBar* Bar,
                        TLabel* FromLabel, TLabel* ToLabel, TFileIdentity* Copied)
{
    QString result;
    std::unique_ptr<TFileStream> source;
    std::unique_ptr<TSaveFileStream> target;
    try {
        if (FromLabel || ToLabel)
            OnUserInterface([&] {
                if (FromLabel)
                    FromLabel->SetCaption(Source);
                if (ToLabel)
                    ToLabel->SetCaption(Target);
            });
        // The bar's steps are handed over without waiting for them (on the
        // worker each wait is one for the window's thread): they come in
        // the order they were sent, and check that the bar is still there.
        const std::weak_ptr<void> barAlive = Bar ? Bar->AliveToken() : std::weak_ptr<void>();
        if (Bar)
            TThread::Queue(TThread::CurrentThread(), [Bar, barAlive] {
                if (!barAlive.expired()) {
                    Bar->SetMax(100);
                    Bar->SetPosition(0);
                }
            });
        // A file just opened is read from its start.
        source = Ends.OpenSource();
        const TFileIdentity opened = source->Opened();
        // The source is still open without sharing, so a target that is the
        // source itself is refused here. The bytes go to a temporary file
        // that takes the target's place only once complete.
        target = Ends.CreateTarget();
        if (Expected)
            target->ExpectTarget(*Expected);
        ProcessPendingMessages();

        // To the end of the file as it is read, so that a change of its
        // size meanwhile is seen. The bar moves only when the percentage
        // shown changes.
        int32_t shown = 0;
        int64_t read = 0;
        bool complete = false;
        const int32_t step = StepBytes(opened.Size);
        while (CopyRunning) {
            const int32_t n = target->CopyFrom(*source, step);
            if (n == 0) {
                complete = true;
                break;
            }
            read += n;
            if (Bar) {
                const auto percent =
                    int32_t(std::min<long>(100, std::lround(double(read) / double(std::max<int64_t>(opened.Size, 1)) * 100.0)));
                if (percent != shown) {
                    shown = percent;
                    TThread::Queue(TThread::CurrentThread(), [Bar, barAlive, percent] {
                        if (!barAlive.expired())
                            Bar->SetPosition(percent);
                    });
                }
            }
            ProcessPendingMessages();
        }
        if (complete) {
            if (!SourceUnchanged(opened, source->Identity(), read, Ends.SourceNow()))
                return Source + SourceChangedDuringTheCopy;
            if (PutInPlace(*target, opened.Mode & 0777, AskReplace) && Copied) {
                *Copied = opened;
                Copied->Size = read;
            }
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

// A folder of one of the two trees: its handle, and its path for the
// labels, the log and the questions.
struct TFolderAt {
    TFolderHandle Handle;
    QString Path;

    QString PathOf(const QString& Name) const { return Path + PathDelim + Name; }
};

QString CopyFileWithProgress(const TFolderAt& From, const TFolderAt& To, const TFolderEntry& Entry,
                             const TAskReplace& AskReplace, TProgressBar* Bar, TLabel* FromLabel, TLabel* ToLabel,
                             TFileIdentity* Copied)
{
    const QString source = From.PathOf(Entry.Name), target = To.PathOf(Entry.Name);
    const TFileCopyEnds ends{
        [&] { return std::make_unique<TFileStream>(From.Handle, Entry.Bytes, source, fmOpenRead | fmShareExclusive); },
        [&] { return std::make_unique<TSaveFileStream>(To.Handle, Entry.Bytes, target); },
        [&] { return LinkedFileIdentityOf(From.Handle, Entry.Bytes); }};
    return CopyFileBetween(source, target, ends, nullptr, AskReplace, Bar, FromLabel, ToLabel, Copied);
}

QString FolderError(const char16_t* What, const QString& Path, int Error)
{
    return Format(QString::fromUtf16(What) + u" \"%s\". %s"_qs, {Path, SysErrorMessage(Error)});
}

// The walk of one folder copy. Both trees are reached through folder
// handles, level by level, without following a link: a folder swapped for
// a link never leads the copy out of the chosen tree, and the depth of a
// tree is not limited by the length of a path.
class TFolderCopy {
public:
    TFolderCopy(const QString& Mask, TMemo* LogMemo, TProgressBar* Bar, bool Ask, TFileIdentities* Copied)
        : FMask(Mask), FLogMemo(LogMemo), FBar(Bar), FAsk(Ask), FFromLabel(FrmSFTP ? FrmSFTP->LLocalFile : nullptr),
          FToLabel(FrmSFTP ? FrmSFTP->LRemoteFile : nullptr), FCopied(Copied)
    {
    }

    // Something the copy copied.
    void Copied(const TFileIdentity& Entry)
    {
        if (FCopied && Entry.Size >= 0)
            FCopied->insert(Entry);
    }

    bool CopyTop(const QString& Source, const QString& Target)
    {
        TFolderAt from{TFolderHandle::Open(Source), Source};
        if (!from.Handle.IsOpen()) {
            Failed(FolderError(u"Cannot open folder", Source, errno));
            return false;
        }
        bool result = true;
        TFolderHandle::TMade made = TFolderHandle::TMade::Failed;
        TFolderAt to{OpenTop(Target, made), Target};
        if (made == TFolderHandle::TMade::Changed) {
            Failed(Target + TargetChangedDuringTheCopy);
            return false;
        }
        if (!to.Handle.IsOpen() && !CannotCreate(Target, result))
            return false;
        CopyEntries(from, to, result);
        if (made == TFolderHandle::TMade::Made)
            to.Handle.SetMode(from.Handle.Mode() & 0777);
        return result;
    }

    // A file or folder that could not be copied: logged and, when asking, a
    // question; a No ends the copy at every level. False when it ended.
    bool Failed(const QString& Err)
    {
        AddLogLine(FLogMemo, Err);
        if (FAsk && !AskToContinue(Err)) {
            CopyRunning = false;
            HideBar(FBar);
            return false;
        }
        return true;
    }

    // A target another program made during the copy of a merged folder,
    // whose files replace what is there: replaced only on Yes.
    bool AskReplace(const QString& Target) const
    {
        return FAsk && MessageDlg(ReplaceQuestion(Target), mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0, mbNo) == mrYes;
    }

private:
    // A folder below the top: the entry of From into To (whose handle is
    // closed when it could not be made).
    bool CopyLevel(const TFolderAt& From, const TFolderAt& To, const TFolderEntry& Entry)
    {
        const QString path = From.PathOf(Entry.Name);
        TFolderAt from{From.Handle.OpenChild(Entry.Bytes), path};
        if (!from.Handle.IsOpen()) {
            Failed(FolderError(u"Cannot open folder", from.Path, errno));
            return false;
        }
        bool result = true;
        TFolderHandle::TMade made = TFolderHandle::TMade::Failed;
        TFolderAt to{To.Handle.IsOpen() ? To.Handle.CreateChild(Entry.Bytes, true, made) : TFolderHandle(),
                     To.PathOf(Entry.Name)};
        if (made == TFolderHandle::TMade::Changed) {
            Failed(to.Path + TargetChangedDuringTheCopy);
            return false;
        }
        if (!to.Handle.IsOpen() && !CannotCreate(to.Path, result))
            return false;
        CopyEntries(from, to, result);
        if (made == TFolderHandle::TMade::Made)
            to.Handle.SetMode(from.Handle.Mode() & 0777);
        return result;
    }

    // The folder a copy goes into: one already there, which the user agreed
    // to copy into, as its path leads; else a new one, made in its parent
    // (with any parents missing) and opened as itself.
    static TFolderHandle OpenTop(const QString& Target, TFolderHandle::TMade& Made)
    {
        Made = TFolderHandle::TMade::Failed;
        if (DirectoryExists(Target)) {
            Made = TFolderHandle::TMade::Existing;
            return TFolderHandle::Open(Target, true);
        }
        const QString parentPath = ExtractFileDir(Target);
        QByteArray name;
        if (!FileNameToBytes(ExtractFileName(Target), name) || !ForceLocalDirectories(parentPath))
            return TFolderHandle();
        const TFolderHandle parent = TFolderHandle::Open(parentPath, true);
        return parent.IsOpen() ? parent.CreateChild(name, false, Made) : TFolderHandle();
    }

    void CopyEntries(const TFolderAt& From, const TFolderAt& To, bool& Result)
    {
        std::vector<TFolderEntry> entries;
        if (!ReadFolderEntries(From.Handle, FMask, entries)) {
            // What could not be listed was not copied.
            Result = false;
            if (!Failed(FolderError(u"Cannot read folder", From.Path, errno)))
                return;
        }
        for (const TFolderEntry& entry : entries) {
            if (!CopyRunning)
                return;
            QString err;
            if (entry.Kind == TFolderEntryKind::Folder) {
                if (!CopyLevel(From, To, entry))
                    Result = false;
            } else if (!To.Handle.IsOpen()) {
                err = Format(u"Cannot create file \"%s\". %s"_qs, {To.PathOf(entry.Name), SysErrorMessage(ENOENT)});
            } else if (entry.Kind == TFolderEntryKind::LinkToFolder || (FCopied && entry.Link)) {
                // A link to a folder is copied as a link: the copy never
                // enters what lies outside the chosen tree. A move moves
                // every link as a link.
                try {
                    const TFileIdentity link = FileIdentityOf(From.Handle, entry.Bytes);
                    if (CopyLink(From, To, entry))
                        Copied(link);
                    else
                        Result = false; // what another program put there stays
                } catch (const Exception& E) {
                    err = E.Message();
                }
            } else {
                TFileIdentity copied;
                err = CopyFileWithProgress(From, To, entry, [this](const QString& Target) { return AskReplace(Target); },
                                           FBar, FFromLabel, FToLabel, &copied);
                // A file another program put under the target's name, kept:
                // the tree was not copied whole.
                if (err.isEmpty() && copied.Size < 0 && CopyRunning)
                    Result = false;
                Copied(copied);
            }
            if (!err.isEmpty()) {
                Result = false;
                if (!Failed(err))
                    return;
            }
            ProcessPendingMessages();
        }
    }

    // A link of From copied as a link into To, over whatever the name holds
    // there now, as a file of a merged folder is.
    bool CopyLink(const TFolderAt& From, const TFolderAt& To, const TFolderEntry& Entry) const
    {
        const QString link = From.PathOf(Entry.Name), newLink = To.PathOf(Entry.Name);
        return PlaceLinkAsked(
            [&](const TFileIdentity& Expected) {
                return PlaceSymLinkCopy(From.Handle, To.Handle, Entry.Bytes, Expected, link, newLink);
            },
            [&] { return FileIdentityOf(To.Handle, Entry.Bytes); }, FileIdentityOf(To.Handle, Entry.Bytes), newLink,
            [this](const QString& Target) { return AskReplace(Target); });
    }

    // A target folder that could not be made: logged and asked about; a No
    // skips this folder only. False when it is skipped.
    bool CannotCreate(const QString& Target, bool& Result)
    {
        Result = false;
        AddLogLine(FLogMemo, u"Cannot create folder "_qs + Target);
        if (FAsk && !AskToContinue(u"Cannot create folder:\n\r"_qs + Target)) {
            HideBar(FBar);
            return false;
        }
        return true;
    }

    TFindMask FMask;
    TMemo* FLogMemo;
    TProgressBar* FBar;
    bool FAsk;
    TLabel* FFromLabel;
    TLabel* FToLabel;
    TFileIdentities* FCopied;
};

} // namespace

QString CopyFileWithProgress(const QString& Source, const QString& Target, TProgressBar* Bar, TLabel* FromLabel,
                             TLabel* ToLabel, TFileIdentity* Copied, const TFileIdentity* Expected,
                             const TAskReplace& AskReplace)
{
    const TFileCopyEnds ends{[&] { return std::make_unique<TFileStream>(Source, fmOpenRead | fmShareExclusive); },
                             [&] { return std::make_unique<TSaveFileStream>(Target); },
                             [&] { return LinkedFileIdentityOf(Source); }};
    return CopyFileBetween(Source, Target, ends, Expected, AskReplace, Bar, FromLabel, ToLabel, Copied);
}

bool PlaceLinkCopy(const QString& Link, const QString& NewLink, const TFileIdentity& Expected,
                   const TAskReplace& AskReplace)
{
    return PlaceLinkAsked(
        [&](const TFileIdentity& Current) { return PlaceSymLinkCopy(Link, NewLink, Current); },
        [&] { return FileIdentityOf(NewLink); }, Expected, NewLink, AskReplace);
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
                        bool Ask, TFileIdentities* Copied)
{
    if (!CopyRunning)
        return true;
    // Both paths are taken as they are: a name may begin or end with blanks.
    Source = ExcludeTrailingPathDelimiter(Source);
    if (Source.isEmpty() || !DirectoryExists(Source))
        return true;
    Target = ExcludeTrailingPathDelimiter(Target);
    if (Target.isEmpty())
        return true;

    // Messages are processed after every block and entry, so that Stop is
    // heard; the window repaints once a frame, not once a file.
    const TPaintThrottle throttle;
    TFolderCopy copy(Mask, LogMemo, Bar, Ask, Copied);
    // A link to a folder is copied as a link, at the top as below it.
    const int32_t attr = FileGetAttr(Source);
    if (attr != faInvalid && (attr & faSymLink)) {
        try {
            const TFileIdentity link = FileIdentityOf(Source);
            if (!PlaceLinkCopy(Source, Target, FileIdentityOf(Target),
                               [&copy](const QString& Name) { return copy.AskReplace(Name); }))
                return false; // what another program put there stays
            copy.Copied(link);
            return true;
        } catch (const Exception& E) {
            copy.Failed(E.Message());
            return false;
        }
    }
    // A copy into the folder's own tree would find its own new folders and
    // copy them again without end.
    if (LiesWithin(Target, Source)) {
        AddLogLine(LogMemo, u"Cannot copy a folder into itself: "_qs + Target);
        return false;
    }
    return copy.CopyTop(Source, Target);
}
