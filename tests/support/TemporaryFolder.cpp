/*
 * Removes a tree of test files whatever its permissions and names. Mounts beneath the tree are
 * detached first. Folders are then walked through descriptors with fd-relative calls, and each
 * folder gets owner read, write and search before its entries go. TTemporaryFolder makes a folder
 * with mkdtemp under QDir::tempPath and removes it when it goes, failing the running test when it
 * cannot. TProgramTemporaryFolder points TMPDIR at a folder of its own, so it must be made before
 * any TTemporaryFolder for their folders to land inside it.
 */
#include "TemporaryFolder.h"

#include "PrivateMounts.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads as path: what (system message), for example /tmp/x: cannot be removed (Permission denied).
QString describe(const QByteArray& Path, const char* What, int Error)
{
    return QStringLiteral("%1: %2 (%3)").arg(QString::fromLocal8Bit(Path), QString::fromLatin1(What), QString::fromLocal8Bit(std::strerror(Error)));
}

int openFolder(int Parent, const char* Name)
{
    // O_NOFOLLOW makes the open fail if the entry became a link after it was checked, so removal
    // never follows a link elsewhere.
    return openat(Parent, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Empties the open folder Fd (Path names it in messages) and closes it.
bool removeInside(int Fd, const QByteArray& Path, QString& Error)
{
    // Removing an entry needs write and search permission on its folder.
    struct stat own {};
    // Read is added too, for readdir; all other mode bits are kept.
    if (fstat(Fd, &own) == 0 && (own.st_mode & S_IRWXU) != S_IRWXU)
        fchmod(Fd, own.st_mode | S_IRWXU);
    // fdopendir takes Fd over and closedir closes it. When fdopendir fails, Fd is closed by hand,
    // so every way out closes it.
    DIR* folder = fdopendir(Fd);
    if (!folder) {
        Error = describe(Path, "cannot be read", errno);
        close(Fd);
        return false;
    }
    bool removed = true;
    while (dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const QByteArray path = Path + '/' + name;
        struct stat st {};
        // With AT_SYMLINK_NOFOLLOW a link is seen as a link, so it is unlinked itself and never
        // entered.
        if (fstatat(Fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        if (S_ISDIR(st.st_mode)) {
            int inner = openFolder(Fd, name);
            // A folder without search permission refuses the open with EACCES. Adding owner
            // permissions and trying once more gets in.
            if (inner < 0 && errno == EACCES && fchmodat(Fd, name, st.st_mode | S_IRWXU, 0) == 0)
                inner = openFolder(Fd, name);
            if (inner < 0) {
                Error = describe(path, "cannot be opened", errno);
                removed = false;
                // A failure does not stop the walk: the other entries are still removed, and Error
                // keeps the last failure.
                continue;
            }
            if (!removeInside(inner, path, Error)) {
                removed = false;
                continue;
            }
        }
        // A folder reaches this point only after the recursive call has emptied it.
        if (unlinkat(Fd, name, S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) {
            Error = describe(path, "cannot be removed", errno);
            removed = false;
        }
    }
    closedir(folder);
    return removed;
}

// The mount points at or beneath Path, the deepest first.
QList<QByteArray> mountsAt(const QByteArray& Path)
{
    QList<QByteArray> found;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // Blanks, tabs, line ends and backslashes come as octal escapes.
        QByteArray point;
        // The fifth field of a mountinfo line is the mount point.
        const QByteArray& raw = fields[4];
        for (int i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 3 < raw.size()) {
                // Example: \040 is octal 40, a blank, so /tmp/a\040b becomes /tmp/a b.
                point += char(raw.mid(i + 1, 3).toInt(nullptr, 8));
                i += 3;
            } else {
                point += raw[i];
            }
        }
        // Adding the slash keeps /tmp/ab from matching a Path of /tmp/a.
        if (point == Path || point.startsWith(Path + '/'))
            found << point;
    }
    // A mount inside another has the longer path, so sorting by length detaches each mount before
    // the one it sits on.
    std::sort(found.begin(), found.end(), [](const QByteArray& A, const QByteArray& B) { return A.size() > B.size(); });
    return found;
}

} // namespace

bool RemoveTree(const QByteArray& Path, QString& Error)
{
    // A mounted file system is never entered: in a test's process with
    // mounts of its own they are taken away first (they would vanish with
    // the process anyway); anywhere else nothing is removed.
    for (const QByteArray& point : mountsAt(Path)) {
        // MNT_DETACH takes the mount away even while it is in use. Outside a process with mounts
        // of its own, nothing is unmounted, and EBUSY serves only for the message.
        if (!InPrivateMounts() || umount2(point.constData(), MNT_DETACH) != 0) {
            Error = describe(point, "is a mount point", InPrivateMounts() ? errno : EBUSY);
            return false;
        }
    }
    struct stat st {};
    if (lstat(Path.constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        int fd = openFolder(AT_FDCWD, Path.constData());
        if (fd < 0 && errno == EACCES && chmod(Path.constData(), st.st_mode | S_IRWXU) == 0)
            fd = openFolder(AT_FDCWD, Path.constData());
        if (fd < 0) {
            Error = describe(Path, "cannot be opened", errno);
            return false;
        }
        if (!removeInside(fd, Path, Error))
            return false;
        if (rmdir(Path.constData()) != 0) {
            Error = describe(Path, "cannot be removed", errno);
            return false;
        }
        return true;
    }
    if (unlink(Path.constData()) != 0) {
        Error = describe(Path, "cannot be removed", errno);
        return false;
    }
    return true;
}

TTemporaryFolder::TTemporaryFolder()
{
    QByteArray name = QFile::encodeName(QDir::tempPath()) + "/Tessaral-XXXXXX";
    // mkdtemp fills in the XXXXXX in place. On failure FPath stays empty, isValid is false and the
    // destructor does nothing.
    if (mkdtemp(name.data()))
        FPath = QFile::decodeName(name);
    else
        ADD_FAILURE() << "no temporary folder in " << QDir::tempPath().toStdString() << ": " << std::strerror(errno);
}

TTemporaryFolder::~TTemporaryFolder()
{
    if (FPath.isEmpty())
        return;
    QString error;
    if (!RemoveTree(QFile::encodeName(FPath), error))
        ADD_FAILURE() << "the temporary folder stays: " << error.toStdString();
}

QList<QByteArray> TemporaryEntries()
{
    QList<QByteArray> names;
    DIR* folder = opendir(QFile::encodeName(QDir::tempPath()).constData());
    if (!folder)
        return names;
    while (dirent* entry = readdir(folder))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    closedir(folder);
    return names;
}

TProgramTemporaryFolder::TProgramTemporaryFolder()
{
    QByteArray name = QFile::encodeName(QDir::tempPath()) + "/tessaral-tests-XXXXXX";
    if (!mkdtemp(name.data())) {
        // The message goes to standard error, since no test is running yet that could fail.
        std::fprintf(stderr, "no temporary folder of the tests' own in %s: %s\n", qPrintable(QDir::tempPath()), std::strerror(errno));
        return;
    }
    FPath = name;
    // Overwrites TMPDIR, so QDir::tempPath, and every TTemporaryFolder and TemporaryEntries call
    // after this one, use this folder. On failure TMPDIR stays as it was and the destructor does
    // nothing.
    setenv("TMPDIR", FPath.constData(), 1);
}

TProgramTemporaryFolder::~TProgramTemporaryFolder()
{
    QString error;
    if (!FPath.isEmpty() && !RemoveTree(FPath, error))
        std::fprintf(stderr, "the tests' temporary folder stays: %s\n", qPrintable(error));
}
