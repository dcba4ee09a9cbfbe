#include "app/CutSources.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/SyncFileSystem.h"
#include "platform/rtl/SysError.h"
#include "platform/rtl/SysFile.h"
#include "platform/rtl/TDirectory.h"
#include "platform/rtl/TFile.h"

#include <algorithm>
#include <exception>
#include <map>

namespace {

// The bytes of copies that may wait for their sources' removal.
constexpr int64_t WaitingBytes = int64_t(256) << 20;

// The log line's end for a cut source that is not removed.
const QString ChangedDuringTheCopy = QStringLiteral(" changed during the copy and was not removed");

// The log line for a cut source that was moved aside from its name to be
// checked and could not go back: another program took the name meanwhile.
QString KeptAside(const QString& Source, const QString& Aside)
{
    return Source + u" could not be put back under its name: it is kept as "_qs + Aside;
}

} // namespace

void TCutSources::Add(const QString& Source, const QString& Target, bool Folder, TFileIdentities Copied)
{
    for (const TFileIdentity& entry : Copied)
        FBytes += std::max<int64_t>(entry.Size, 0);
    FWaiting.push_back({Source, Target, Folder, std::move(Copied)});
}

bool TCutSources::Full() const
{
    return FBytes >= WaitingBytes;
}

void TCutSources::Remove(const std::function<bool()>& Stopped)
{
    std::vector<TWaiting> waiting;
    waiting.swap(FWaiting);
    FBytes = 0;
    // The sync's error for each target folder, synced when its first source
    // is about to go: every copy in it was complete by then.
    std::map<QString, int> synced;
    std::exception_ptr firstError;
    for (const TWaiting& entry : waiting) {
        if (Stopped())
            break;
        auto [folder, first] = synced.try_emplace(ExtractFileDir(entry.Target), 0);
        if (first)
            folder->second = SyncFileSystemOf(entry.Target);
        if (folder->second != 0) {
            FLog(entry.Source + u" was not removed: its copy could not be put on the disk ("_qs +
                 SysErrorMessage(folder->second) + u")"_qs);
            continue;
        }
        try {
            if (entry.Folder) {
                // Only what was copied goes: a file another program changed
                // or added meanwhile stays, with its folders.
                TDirectory::Delete(
                    entry.Source, entry.Copied,
                    [this](const QString& Kept, const QString& Aside) {
                        FLog(Aside.isEmpty() ? Kept + ChangedDuringTheCopy : KeptAside(Kept, Aside));
                    },
                    Stopped);
            } else {
                // Up to the moment it goes, another program may change or
                // replace it.
                const TCheckedRemoval removal = TFile::DeleteIf(entry.Source, [&](const struct stat& Entry) {
                    return !entry.Copied.empty() && FileIdentityOf(Entry) == *entry.Copied.begin();
                });
                if (removal.Result == TCheckedRemoval::Kept || removal.Result == TCheckedRemoval::Gone)
                    FLog(entry.Source + ChangedDuringTheCopy);
                if (!removal.Aside.isEmpty())
                    FLog(KeptAside(entry.Source, ExtractFilePath(entry.Source) + FileNameFromBytes(removal.Aside)));
                if (removal.Result == TCheckedRemoval::Failed)
                    RaiseDeleteError(entry.Source, removal.Error);
            }
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}
