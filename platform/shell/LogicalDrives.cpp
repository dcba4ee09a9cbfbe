/*
 * Lists drives as the root plus mount points read from /proc/self/mountinfo.
 * DriveRootsFromMountInfo parses the text, dropping virtual file system types, and
 * GetLogicalDriveStrings keeps only roots that stat finds to be folders now.
 */
#include "platform/shell/LogicalDrives.h"

#include "platform/rtl/FileName.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>

namespace {

bool IsVirtualFileSystem(QByteArrayView type)
{
    static const QSet<QByteArray> virtualTypes = {
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2", "securityfs",
        "pstore", "efivarfs", "bpf", "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs",
        "autofs", "binfmt_misc", "rpc_pipefs", "nfsd", "nsfs", "selinuxfs", "overlay", "squashfs",
        "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
    };
    // The type must match exactly: a fuse type not listed counts as a drive.
    return virtualTypes.contains(type.toByteArray());
}

// The kernel writes blanks, tabs, line feeds and backslashes of a mount point
// as a backslash and three octal digits.
QByteArray Unescape(QByteArrayView field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], d = field[i + 3];
            // A first digit of 0 to 3 keeps the value within a byte: \040 gives 32, a blank.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
                bytes.append(char((a - '0') * 64 + (b - '0') * 8 + (d - '0')));
                i += 3;
                continue;
            }
        }
        bytes.append(c);
    }
    return bytes;
}

} // namespace

QStringList DriveRootsFromMountInfo(QByteArrayView mountInfo)
{
    QStringList roots;
    for (const QByteArray& line : mountInfo.toByteArray().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // id, parent, major:minor, root, mount point, options, optional
        // fields..., "-", type, source, super options
        const qsizetype separator = fields.indexOf("-", 6);
        if (fields.size() < 7 || separator < 0 || separator + 1 >= fields.size())
            continue;
        if (IsVirtualFileSystem(fields[separator + 1]))
            continue;
        const QString mountPoint = FileNameFromBytes(Unescape(fields[4]));
        // Drops the root, which is listed first elsewhere, relative points and a point mounted
        // over again.
        if (!mountPoint.startsWith(QLatin1Char('/')) || mountPoint == QLatin1String("/") || roots.contains(mountPoint))
            continue;
        roots.append(mountPoint);
    }
    return roots;
}

QStringList GetLogicalDriveStrings()
{
    // The root is there even when mountinfo cannot be read.
    QStringList drives{QStringLiteral("/")};
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return drives;
    for (const QString& root : DriveRootsFromMountInfo(file.readAll())) {
        QByteArray sysPath;
        struct stat status;
        // A mount point that cannot be reached, or is not a folder now, is left out.
        if (FileNameToBytes(root, sysPath) && stat(sysPath.constData(), &status) == 0 && S_ISDIR(status.st_mode))
            drives.append(root);
    }
    return drives;
}
