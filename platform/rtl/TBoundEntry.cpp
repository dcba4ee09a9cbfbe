/*
 * Records which entry a path names, by lstat so links are not followed, and later writes
 * attributes only while the same device and inode still sit at that path.
 */
#include "platform/rtl/TBoundEntry.h"

#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/SysFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

TBoundEntry TBoundEntry::Of(const QString& Path)
{
    // When lstat fails, Identity stays default-constructed and Link false.
    TBoundEntry entry{Path, {}, false};
    QByteArray bytes;
    struct stat st {};
    if (FileNameToBytes(Path, bytes) && lstat(bytes.constData(), &st) == 0) {
        entry.Identity = FileIdentityOf(st);
        entry.Link = S_ISLNK(st.st_mode);
    }
    return entry;
}

int32_t FileSetAttr(const TBoundEntry& Entry, int32_t Attr)
{
    if (Entry.Link)
        return FileSetAttr(Entry.Path, Attr);
    QByteArray bytes;
    if (!FileNameToBytes(Entry.Path, bytes))
        return errno;
    const TFileIdentity& bound = Entry.Identity;
    const int32_t rc = WriteAttributesAt(AT_FDCWD, bytes.constData(), Attr, [&bound](const struct stat& Status) {
        // Size >= 0 makes an entry bound to nothing never match, so nothing is written.
        return bound.Size >= 0 && uint64_t(Status.st_dev) == bound.Device && uint64_t(Status.st_ino) == bound.Inode;
    });
    // WriteAttributesAt refuses to follow a link with ELOOP; a link now found where a non-link was
    // bound is another entry, so it is reported as ESTALE.
    return rc == ELOOP ? ESTALE : rc;
}
