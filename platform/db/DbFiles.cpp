#include "platform/db/DbFiles.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/SysError.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void raiseErrno(const char* what, const QString& name, int error)
{
    throw EDatabaseError(QStringLiteral("Cannot %1 \"%2\": %3").arg(QLatin1String(what), name, SysErrorMessage(error)));
}

void syncBytes(const QByteArray& path, const QString& name, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        raiseErrno("sync", name, errno);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        raiseErrno("sync", name, error);
}

// A rename is durable only once the folder that holds the names is synced.
void syncFolderOf(const QString& name)
{
    const QByteArray path = DbSystemFileName(name);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    syncBytes(folder, FileNameFromBytes(folder), O_RDONLY | O_DIRECTORY);
}

void removeIfThere(const QString& name)
{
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
    return ::lstat(DbSystemFileName(FileName).constData(), &st) == 0;
}

QString ResolveDbFileName(const QString& FileName)
{
    char resolved[PATH_MAX];
    if (!::realpath(DbSystemFileName(FileName).constData(), resolved))
        return FileName;
    return FileNameFromBytes(resolved);
}

QString DbTempFileName(const QString& FileName) { return FileName + QStringLiteral("-new"); }

void RemoveDbLeftovers(const QString& FileName)
{
    const QString temp = DbTempFileName(FileName);
    removeIfThere(temp);
    removeIfThere(temp + QStringLiteral("-journal"));
}

void CreateEmptyDbFile(const QString& FileName)
{
    const int fd = ::open(DbSystemFileName(FileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        raiseErrno("create", FileName, errno);
    ::close(fd);
}

void SyncDbFile(const QString& FileName) { syncBytes(DbSystemFileName(FileName), FileName, O_RDONLY); }

void CopyDbFileMode(const QString& Target, const QString& Temp)
{
    struct stat st;
    if (::stat(DbSystemFileName(Target).constData(), &st) != 0)
        raiseErrno("read the permissions of", Target, errno);
    if (::chmod(DbSystemFileName(Temp).constData(), st.st_mode & 07777) != 0)
        raiseErrno("set the permissions of", Temp, errno);
}

void ReplaceDbFile(const QString& Temp, const QString& Target)
{
    if (::rename(DbSystemFileName(Temp).constData(), DbSystemFileName(Target).constData()) != 0)
        raiseErrno("replace", Target, errno);
    syncFolderOf(Target);
}

void PublishDbFile(const QString& Temp, const QString& Target)
{
    const QByteArray temp = DbSystemFileName(Temp);
    const QByteArray target = DbSystemFileName(Target);
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            raiseErrno("create", Target, errno);
        // A file system without an exclusive rename: a hard link fails on an existing name too.
        if (::link(temp.constData(), target.constData()) != 0)
            raiseErrno("create", Target, errno);
        removeIfThere(Temp);
    }
    syncFolderOf(Target);
}
