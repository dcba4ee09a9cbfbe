/*
 * Reads the names of an open folder through TFolderHandle::ReadNames and converts each losslessly.
 * It keeps those the mask passes and classifies each as a file, a folder or a link to a folder.
 * The listing's own type is trusted where given; only unknown types and links cost a stat through
 * the handle.
 */
#include "platform/rtl/FolderEntries.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/FindMask.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The entry as the listing told of it (Type): only a link, or an entry the
// file system did not tell of, needs a further look.
TFolderEntry entryOf(const TFolderHandle& Folder, const QByteArray& Bytes, QString Name, unsigned char Type)
{
    // File is also what an entry that can no longer be stat'ed stays.
    TFolderEntry entry{Bytes, std::move(Name), TFolderEntryKind::File};
    if (Type == DT_UNKNOWN) {
        struct stat st {};
        if (!Folder.StatChild(Bytes, st))
            return entry;
        // Anything that is neither a folder nor a link counts as a regular file.
        Type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    entry.Link = Type == DT_LNK;
    struct stat target {};
    if (Type == DT_DIR)
        entry.Kind = TFolderEntryKind::Folder;
    else if (entry.Link && Folder.StatChildTarget(Bytes, target) && S_ISDIR(target.st_mode))
        entry.Kind = TFolderEntryKind::LinkToFolder;
    return entry;
}

} // namespace

bool ReadFolderEntries(const TFolderHandle& Folder, const TFindMask& Mask, std::vector<TFolderEntry>& Entries)
{
    std::vector<QByteArray> names;
    std::vector<unsigned char> types;
    const bool read = Folder.ReadNames(names, &types);
    // The per-entry stats may change errno, so ReadNames' value is saved here and restored before
    // returning.
    const int err = errno;
    for (size_t i = 0; i < names.size(); ++i) {
        QString name = FileNameFromBytes(names[i]);
        if (Mask.Matches(name))
            Entries.push_back(entryOf(Folder, names[i], std::move(name), types[i]));
    }
    errno = err;
    return read;
}
