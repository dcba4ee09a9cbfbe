/*
 * Deletes single files by name. Delete goes through DeleteFile and ignores an entry that is
 * already gone. DeleteIf opens the parent folder and hands the entry to RemoveChecked with a
 * predicate that also keeps read-only regular files. It then reports a read-only file that was
 * kept as a failure.
 */
#include "platform/rtl/TFile.h"

#include "platform/rtl/FileSystem.h"
#include "platform/rtl/SysFile.h"
#include "platform/rtl/TFolderHandle.h"

#include <cerrno>

void TFile::Delete(const QString& Path)
{
    if (!DeleteFile(Path) && errno != ENOENT)
        RaiseDeleteError(Path, errno);
}

TCheckedRemoval TFile::DeleteIf(const QString& Path, const std::function<bool(const struct stat&)>& Goes)
{
    QByteArray name;
    const TFolderHandle folder = TFolderHandle::OpenParent(Path, name);
    // A missing parent folder means the entry is gone too, so the result is Gone.
    if (!folder.IsOpen())
        return {errno == ENOENT ? TCheckedRemoval::Gone : TCheckedRemoval::Failed, errno, {}};
    // A read-only file stays, as with Delete.
    bool readOnly = false;
    TCheckedRemoval removal = RemoveChecked(
        folder, name,
        [&](const struct stat& Entry) {
            if (!Goes(Entry))
                return false;
            readOnly = S_ISREG(Entry.st_mode) && !(Entry.st_mode & S_IWUSR);
            return !readOnly;
        },
        Path);
    // readOnly is set only after Goes has accepted the entry. A Kept result with readOnly set
    // therefore means the entry stayed only because it was read-only.
    if (readOnly && removal.Result == TCheckedRemoval::Kept) {
        removal.Result = TCheckedRemoval::Failed;
        removal.Error = EACCES;
    }
    return removal;
}
