#include "platform/rtl/FolderEntries.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/FindMask.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

TFolderEntryKind kindOf(const TFolderHandle& Folder, const QByteArray& Name)
{
    struct stat st {};
    if (!Folder.StatChild(Name, st))
        return TFolderEntryKind::File;
    if (S_ISDIR(st.st_mode))
        return TFolderEntryKind::Folder;
    struct stat target {};
    if (S_ISLNK(st.st_mode) && Folder.StatChildTarget(Name, target) && S_ISDIR(target.st_mode))
        return TFolderEntryKind::LinkToFolder;
    return TFolderEntryKind::File;
}

} // namespace

bool ReadFolderEntries(const TFolderHandle& Folder, const TFindMask& Mask, std::vector<TFolderEntry>& Entries)
{
    std::vector<QByteArray> names;
    const bool read = Folder.ReadNames(names);
    const int err = errno;
    for (const QByteArray& bytes : names) {
        QString name = FileNameFromBytes(bytes);
        if (Mask.Matches(name))
            Entries.push_back({bytes, std::move(name), kindOf(Folder, bytes)});
    }
    errno = err;
    return read;
}
