#include "platform/db/DbFiles.h"

#include "platform/rtl/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& name) { return QFile::encodeName(name); }

[[noreturn]] void raiseErrno(const char* what, const QString& name, int error)
{
    throw EDatabaseError(QStringLiteral("Cannot %1 \"%2\": %3")
                             .arg(QLatin1String(what), name, QString::fromLocal8Bit(strerror(error))));
}

void syncPath(const QString& name, int flags)
{
    const int fd = ::open(native(name).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        raiseErrno("sync", name, errno);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        raiseErrno("sync", name, error);
}

void syncFolderOf(const QString& name) { syncPath(QFileInfo(name).absolutePath(), O_RDONLY | O_DIRECTORY); }

void removeIfThere(const QString& name)
{
    if (::unlink(native(name).constData()) != 0 && errno != ENOENT)
        raiseErrno("remove", name, errno);
}

} // namespace

QString ResolveDbFileName(const QString& FileName)
{
    const QString target = QFileInfo(FileName).canonicalFilePath();
    return target.isEmpty() ? FileName : target;
}

QString DbTempFileName(const QString& FileName) { return FileName + QStringLiteral("-new"); }

void RemoveDbLeftovers(const QString& FileName)
{
    const QString temp = DbTempFileName(FileName);
    removeIfThere(temp);
    removeIfThere(temp + QStringLiteral("-journal"));
}

void SyncDbFile(const QString& FileName) { syncPath(FileName, O_RDONLY); }

void CopyDbFileMode(const QString& Target, const QString& Temp)
{
    struct stat st;
    if (::stat(native(Target).constData(), &st) != 0)
        raiseErrno("read the permissions of", Target, errno);
    if (::chmod(native(Temp).constData(), st.st_mode & 07777) != 0)
        raiseErrno("set the permissions of", Temp, errno);
}

void ReplaceDbFile(const QString& Temp, const QString& Target)
{
    if (::rename(native(Temp).constData(), native(Target).constData()) != 0)
        raiseErrno("replace", Target, errno);
    syncFolderOf(Target);
}

void PublishDbFile(const QString& Temp, const QString& Target)
{
    if (::renameat2(AT_FDCWD, native(Temp).constData(), AT_FDCWD, native(Target).constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            raiseErrno("create", Target, errno);
        // A file system without an exclusive rename: a hard link fails on an existing name too.
        if (::link(native(Temp).constData(), native(Target).constData()) != 0)
            raiseErrno("create", Target, errno);
        removeIfThere(Temp);
    }
    syncFolderOf(Target);
}
