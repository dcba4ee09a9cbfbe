/*
 * Maps between the numbered attribute bits and what the system keeps: the owner's write
 * permission, the file type, a leading dot in the name and the hex text of one user extended
 * attribute. Reading goes through AttributesFromStat, which gets the extended attribute through a
 * reader function. Writing goes through WriteAttributes, by path or, in WriteAttributesAt, through
 * the /proc path of an entry opened beneath a folder. The set conversions read one table of bit
 * and member pairs in both directions.
 */
#include "platform/rtl/FileAttributes.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/SysFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

const char kDosAttrib[] = "user.DOSATTRIB";
// Only hidden, system and archive live in the extended attribute; any other bit in its text is
// masked away on reading and is never written.
constexpr int32_t kStoredBits = faHidden | faSysFile | faArchive;

const std::pair<int32_t, TFileAttribute> kSetMembers[] = {
    {faReadOnly, TFileAttribute::faReadOnly}, {faHidden, TFileAttribute::faHidden},
    {faSysFile, TFileAttribute::faSystem},    {faDirectory, TFileAttribute::faDirectory},
    {faArchive, TFileAttribute::faArchive},   {faSymLink, TFileAttribute::faSymLink},
};

bool xattrUnsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

int32_t readStoredBits(const TXattrReader& readXattr)
{
    char buffer[64];
    // One byte is kept back for the terminator. A failed read (-1) or text shorter than "0x"
    // counts as no bits; digits are read up to the first non-hex character, so "0x22" gives hidden
    // and archive.
    ssize_t n = readXattr(kDosAttrib, buffer, sizeof buffer - 1);
    if (n < 2)
        return 0;
    buffer[n] = 0;
    if (buffer[0] != '0' || (buffer[1] != 'x' && buffer[1] != 'X'))
        return 0;
    uint32_t value = 0;
    for (ssize_t i = 2; i < n; ++i) {
        char c = buffer[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = (value << 4) | uint32_t(digit);
    }
    return int32_t(value) & kStoredBits;
}

TXattrReader xattrOfPath(const QByteArray& sysPath)
{
    // The reader holds sysPath by reference, so it must not outlive the caller's byte path.
    return [&sysPath](const char* attribute, char* buffer, size_t size) {
        return getxattr(sysPath.constData(), attribute, buffer, size);
    };
}

int32_t readStoredBits(const QByteArray& sysPath)
{
    return readStoredBits(xattrOfPath(sysPath));
}

} // namespace

int32_t AttributesFromName(const QString& name)
{
    return name.startsWith(u'.') && name != u"." && name != u".." ? faHidden : 0;
}

int32_t AttributesFromStat(const TXattrReader& readXattr, const QString& name, const struct stat& linkStat,
                           const struct stat& target, bool targetValid)
{
    int32_t attr = 0;
    if (S_ISLNK(linkStat.st_mode))
        attr |= faSymLink;
    if (targetValid) {
        if (S_ISDIR(target.st_mode))
            attr |= faDirectory;
        if (!(target.st_mode & S_IWUSR))
            attr |= faReadOnly;
        attr |= readStoredBits(readXattr);
    }
    return attr | AttributesFromName(name);
}

int32_t FileGetAttr(const QString& FileName)
{
    QByteArray sysPath;
    if (!FileNameToBytes(FileName, sysPath))
        return faInvalid;
    struct stat linkStat {}, target {};
    // Both calls must succeed, so a dangling link gives faInvalid with errno set by stat.
    if (lstat(sysPath.constData(), &linkStat) != 0 || stat(sysPath.constData(), &target) != 0)
        return faInvalid;
    return AttributesFromStat(xattrOfPath(sysPath), LastPathComponent(FileName), linkStat, target, true);
}

int32_t FileSetAttr(const QString& FileName, int32_t Attr)
{
    QByteArray sysPath;
    if (!FileNameToBytes(FileName, sysPath))
        return errno;
    return WriteAttributes(sysPath, Attr);
}

int32_t WriteAttributes(const QByteArray& sysPath, int32_t Attr)
{
    struct stat st {};
    if (stat(sysPath.constData(), &st) != 0)
        return errno;
    const char* path = sysPath.constData();
    const mode_t mode = st.st_mode & 07777;
    // Example: mode 0644 with faReadOnly gives 0444; mode 0444 without it gives 0644, adding only
    // the owner's write bit.
    const mode_t wanted = (Attr & faReadOnly) ? mode_t(mode & ~0222) : mode_t(mode | S_IWUSR);

    const int32_t bits = Attr & kStoredBits;
    if (bits != readStoredBits(sysPath)) {
        // Changing a user extended attribute needs write permission, so a
        // read-only entry is made writable for the moment of the change.
        mode_t current = mode;
        if (!(current & S_IWUSR)) {
            if (chmod(path, current | S_IWUSR) != 0)
                return errno;
            current |= S_IWUSR;
        }
        int rc;
        if (bits == 0) {
            rc = removexattr(path, kDosAttrib);
            if (rc != 0 && errno == ENODATA)
                rc = 0;
        } else {
            char text[16];
            int len = std::snprintf(text, sizeof text, "0x%x", unsigned(bits));
            rc = setxattr(path, kDosAttrib, text, size_t(len), 0);
        }
        // errno is saved before the chmod below can overwrite it; the mode is restored even when
        // the attribute change failed.
        const int err = errno;
        if (current != wanted && chmod(path, wanted) != 0)
            return errno;
        // A file system without user extended attributes is not an error here: the mode change
        // alone counts.
        if (rc != 0 && !xattrUnsupported(err))
            return err;
        return 0;
    }
    if (wanted != mode && chmod(path, wanted) != 0)
        return errno;
    return 0;
}

// The descriptor's own entry under /proc, so path-based calls reach the entry already opened
// instead of looking the name up again.
QByteArray HandlePath(int fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

int32_t WriteAttributesAt(int dirFd, const char* name, int32_t Attr,
                          const std::function<bool(const struct stat&)>& accept)
{
    // O_PATH with O_NOFOLLOW opens a symbolic link itself, which is then refused with ELOOP;
    // accept may refuse the status with ESTALE. Once the descriptor is open, it is closed on every
    // path.
    const int fd = openat(dirFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int32_t rc;
    if (fstat(fd, &st) != 0)
        rc = errno;
    else if (S_ISLNK(st.st_mode))
        rc = ELOOP;
    else if (accept && !accept(st))
        rc = ESTALE;
    else
        rc = WriteAttributes(HandlePath(fd), Attr);
    close(fd);
    return rc;
}

// Bits outside the table, such as faVolumeID, are dropped here and are not restored by
// FileAttrFromSet.
TFileAttributes FileAttrToSet(int32_t Attr)
{
    TFileAttributes set;
    for (const auto& [bit, member] : kSetMembers)
        if (Attr & bit)
            set += member;
    return set;
}

int32_t FileAttrFromSet(TFileAttributes Attributes)
{
    int32_t attr = 0;
    for (const auto& [bit, member] : kSetMembers)
        if (Attributes.Contains(member))
            attr |= bit;
    return attr;
}
