/*
 * Implements path helpers and checks shared by the run-time library's file operations: trimming
 * and splitting paths on '/', raising not-found and delete errors with the system's message, and
 * reading one time of an entry. RequireFile tests the file first and only then the folder, so the
 * error names the level of the path that is missing.
 */
#include "platform/rtl/SysFile.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

QString WithoutTrailingDelimiters(const QString& path)
{
    qsizetype end = path.size();
    // end > 1 keeps a leading '/', so "///" becomes "/" while "a/b//" becomes "a/b".
    while (end > 1 && path.at(end - 1) == u'/')
        --end;
    return path.left(end);
}

QString LastPathComponent(const QString& path)
{
    const QString trimmed = WithoutTrailingDelimiters(path);
    // Without a '/' lastIndexOf gives -1 and the whole name comes back; for "/" the result is
    // empty.
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

void RaisePathNotFound(const QString& path)
{
    throw EDirectoryNotFoundException(Format(u"Path \"%s\" not found"_qs, {path}), ENOENT);
}

void RaiseDeleteError(const QString& path, int errorCode)
{
    throw EInOutError(Format(u"Cannot delete \"%s\". %s"_qs, {path, SysErrorMessage(errorCode)}), errorCode);
}

void RequireDirectory(const QString& path)
{
    if (!DirectoryExists(path))
        RaisePathNotFound(path);
}

void RequireFile(const QString& path)
{
    if (FileExists(path))
        return;
    const QString dir = ExtractFileDir(path);
    // A bare name has an empty folder part, skips the folder check and falls through to the
    // file-not-found error.
    if (!dir.isEmpty() && !DirectoryExists(dir))
        RaisePathNotFound(dir);
    throw EFileNotFoundException(Format(u"File \"%s\" not found"_qs, {path}), ENOENT);
}

TDateTime ReadFileTime(const QString& path, TFileTimeKind kind)
{
    QByteArray sysPath;
    struct statx sx {};
    if (!FileNameToBytes(path, sysPath) ||
        statx(AT_FDCWD, sysPath.constData(), 0, STATX_ATIME | STATX_MTIME | STATX_BTIME, &sx) != 0) {
        // errno is saved before Format and SysErrorMessage run and may change it.
        const int err = errno;
        throw EInOutError(Format(u"Cannot read the times of \"%s\". %s"_qs, {path, SysErrorMessage(err)}), err);
    }
    const struct statx_timestamp* ts = &sx.stx_mtime;
    if (kind == TFileTimeKind::LastAccess)
        ts = &sx.stx_atime;
    else if (kind == TFileTimeKind::Creation && (sx.stx_mask & STATX_BTIME) &&
             (sx.stx_btime.tv_sec != 0 || sx.stx_btime.tv_nsec != 0))
        ts = &sx.stx_btime;
    return UnixToDateTime(ts->tv_sec, ts->tv_nsec);
}
