/*
 * Turns database file names into the system's bytes and carries out the file steps of replacing a
 * database: a private temporary beside it, a sync of its contents, the target's permission bits, a
 * rename into place and a sync of the folder so that the rename itself survives a crash. A caller
 * creates the temporary with CreateDbTempFile, writes it and calls SyncDbFile, then uses
 * ReplaceDbFile over an existing name or PublishDbFile for a new one. RemoveDbTempFile and
 * RemoveDbLeftovers clear what a failed or interrupted run left. Most failures are raised as
 * EDatabaseError carrying the system's message.
 */
#include "platform/db/DbFiles.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/SysError.h"
#include "platform/rtl/TemporaryName.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sits between the database's name and the random suffix, so the temporaries of "app.db" are
// "app.db-new-" plus the suffix; isLeftover recognises them by the same infix.
const char* const TempInfix = "-new";

// The folder of a system path and the last component's bytes.
void splitPath(const QByteArray& path, QByteArray& folder, QByteArray& name)
{
    // With no slash the folder is the working folder "."; a slash at index 0 means the root, whose
    // folder is "/" rather than an empty left part. Example: "/data/app.db" gives "/data" and
    // "app.db", and "app.db" gives "." and "app.db" because mid(0) is the whole path.
    const qsizetype slash = path.lastIndexOf('/');
    folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    name = path.mid(slash + 1);
}

[[noreturn]] void raiseErrno(const char* what, const QString& name, int error)
{
    throw EDatabaseError(QStringLiteral("Cannot %1 \"%2\": %3").arg(QLatin1String(what), name, SysErrorMessage(error)));
}

// Opens the path only to fsync it; flags choose a plain file (O_RDONLY) or a folder (O_RDONLY |
// O_DIRECTORY).
void syncBytes(const QByteArray& path, const QString& name, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        raiseErrno("sync", name, errno);
    const int rc = ::fsync(fd);
    // errno is saved before close, which may overwrite it, so the message reports the fsync
    // failure.
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        raiseErrno("sync", name, error);
}

// A rename is durable only once the folder that holds the names is synced.
void syncFolderOf(const QString& name)
{
    QByteArray folder, last;
    splitPath(DbSystemFileName(name), folder, last);
    syncBytes(folder, FileNameFromBytes(folder), O_RDONLY | O_DIRECTORY);
}

// Whether Entry is a name CreateDbTempFile gives beside Name ("-new-" and
// six letters or digits), the one name an earlier version gave ("-new"),
// or the journal of either.
bool isLeftover(QByteArrayView Entry, const QByteArray& Name)
{
    constexpr QByteArrayView journal("-journal");
    if (Entry.endsWith(journal))
        Entry.chop(journal.size());
    const QByteArray temp = Name + TempInfix;
    if (Entry == QByteArrayView(temp))
        return true;
    // With Name "app.db" and a six-character suffix, "app.db-new-x7Kq2Z" and its "-journal" pass;
    // "app.db-new-x7Kq2" fails on length and "app.db-new-x7Kq2!" on the character check.
    if (Entry.size() != temp.size() + 1 + TemporarySuffixLength || !Entry.startsWith(temp + '-'))
        return false;
    for (const char c : Entry.last(TemporarySuffixLength))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

void removeIfThere(const QString& name)
{
    // ENOENT counts as success, since a name already gone is the wanted result.
    if (::unlink(DbSystemFileName(name).constData()) != 0 && errno != ENOENT)
        raiseErrno("remove", name, errno);
}

} // namespace

QByteArray DbSystemFileName(const QString& FileName)
{
    QByteArray bytes;
    if (!FileNameToBytes(FileName, bytes))
        raiseErrno("use the file name", FileName, errno);
    return bytes;
}

bool DbFileEntryExists(const QString& FileName)
{
    struct stat st;
    // lstat rather than stat, so a link whose target is missing still counts as present and is
    // never taken for a free name.
    return ::lstat(DbSystemFileName(FileName).constData(), &st) == 0;
}

QString ResolveDbFileName(const QString& FileName)
{
    char resolved[PATH_MAX];
    // realpath fails when the target or a folder on the way is missing; the name then comes back
    // as given, so a file yet to be created gets its lock beside that name.
    if (!::realpath(DbSystemFileName(FileName).constData(), resolved))
        return FileName;
    return FileNameFromBytes(resolved);
}

QString CreateDbTempFile(const QString& FileName)
{
    const QByteArray path =
        MakeUnderFreeName(DbSystemFileName(FileName) + TempInfix + '-', [](const QByteArray& Temp) {
            // O_EXCL makes the create fail on any existing entry, links included, so a name that
            // is returned is a file this call made; mode 0600 keeps it private until
            // CopyDbFileMode gives it the target's bits.
            const int fd = ::open(Temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0)
                return false;
            ::close(fd);
            return true;
        });
    if (path.isEmpty())
        raiseErrno("create a file beside", FileName, errno);
    return FileNameFromBytes(path);
}

void RemoveDbTempFile(const QString& Temp) noexcept
{
    QByteArray path;
    // An unconvertible name is left alone and unlink results are ignored, so this can run while
    // another error is being handled.
    if (!FileNameToBytes(Temp, path))
        return;
    ::unlink(path.constData());
    ::unlink((path + "-journal").constData());
}

void RemoveDbLeftovers(const QString& FileName)
{
    QByteArray folder, name;
    splitPath(DbSystemFileName(FileName), folder, name);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        raiseErrno("read the folder of", FileName, errno);
    const int fd = ::dirfd(dir);
    // Only the first error is kept, so one entry that cannot be removed does not stop the rest;
    // names already gone count as removed.
    int error = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isLeftover(QByteArrayView(entry->d_name), name))
            continue;
        // A folder under such a name is no leftover of ours.
        if (::unlinkat(fd, entry->d_name, 0) != 0 && errno != ENOENT && errno != EISDIR && !error)
            error = errno;
    }
    ::closedir(dir);
    if (error)
        raiseErrno("remove the leftovers beside", FileName, error);
}

void SyncDbFile(const QString& FileName) { syncBytes(DbSystemFileName(FileName), FileName, O_RDONLY); }

void CopyDbFileMode(const QString& Target, const QString& Temp)
{
    struct stat st;
    // stat follows a link, so the bits come from the linked file; the mask keeps only the
    // permission bits and drops the file type.
    if (::stat(DbSystemFileName(Target).constData(), &st) != 0)
        raiseErrno("read the permissions of", Target, errno);
    if (::chmod(DbSystemFileName(Temp).constData(), st.st_mode & 07777) != 0)
        raiseErrno("set the permissions of", Temp, errno);
}

void ReplaceDbFile(const QString& Temp, const QString& Target)
{
    // rename replaces Target in one step: anyone opening the name finds the old file or the new
    // one, never neither.
    if (::rename(DbSystemFileName(Temp).constData(), DbSystemFileName(Target).constData()) != 0)
        raiseErrno("replace", Target, errno);
    syncFolderOf(Target);
}

void PublishDbFile(const QString& Temp, const QString& Target)
{
    const QByteArray temp = DbSystemFileName(Temp);
    const QByteArray target = DbSystemFileName(Target);
    // RENAME_NOREPLACE fails with EEXIST when Target exists, so a file that appeared meanwhile is
    // never overwritten.
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        // EINVAL or ENOSYS mean the exclusive rename is not available here; any other error,
        // EEXIST among them, is raised.
        if (errno != EINVAL && errno != ENOSYS)
            raiseErrno("create", Target, errno);
        // A file system without an exclusive rename: a hard link fails on an existing name too.
        if (::link(temp.constData(), target.constData()) != 0)
            raiseErrno("create", Target, errno);
        // After the link both names point at the new file; dropping the temporary leaves only
        // Target, and a failure here is raised although Target is already in place.
        removeIfThere(Temp);
    }
    syncFolderOf(Target);
}
