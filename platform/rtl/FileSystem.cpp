/*
 * File and folder operations by name. Each converts its QString to the system's bytes with
 * FileNameToBytes first, so an unconvertible name fails with the errno that sets, then makes the
 * system call. DeleteFile and DeleteFileAt share deleteFileAt, relative to a folder descriptor.
 * ForceDirectories recurses up through the parents, and MoveFileW tries an atomic no-replace
 * rename before a test-then-rename fallback.
 */
#include "platform/rtl/FileSystem.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysError.h"
#include "platform/rtl/SysFile.h"
#include "platform/rtl/TFolderHandle.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// stat follows symbolic links, so a link is judged by its target and a dangling one counts as
// absent.
bool statFollowing(const QString& name, struct stat& st)
{
    QByteArray path;
    return FileNameToBytes(name, path) && stat(path.constData(), &st) == 0;
}

// Deletes the entry Name of the folder open as DirFd (AT_FDCWD: the current
// folder) as DeleteFile does.
bool deleteFileAt(int DirFd, const char* Name)
{
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW looks at a link itself, so a link to a folder is unlinked rather than
    // refused, and a link is never checked for write permission.
    if (fstatat(DirFd, Name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // Unlinking needs write access only to the folder, so the read-only refusal must be made here.
    // Only regular files are checked.
    if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) {
        errno = EACCES;
        return false;
    }
    return unlinkat(DirFd, Name, 0) == 0;
}

} // namespace

bool FileExists(const QString& FileName)
{
    struct stat st {};
    return statFollowing(FileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const QString& Directory)
{
    struct stat st {};
    return statFollowing(Directory, st) && S_ISDIR(st.st_mode);
}

bool DeleteFile(const QString& FileName)
{
    QByteArray path;
    return FileNameToBytes(FileName, path) && deleteFileAt(AT_FDCWD, path.constData());
}

bool DeleteFileAt(const TFolderHandle& Folder, const QByteArray& Name)
{
    return deleteFileAt(Folder.Fd(), Name.constData());
}

bool RemoveDir(const QString& Dir)
{
    QByteArray path;
    if (!FileNameToBytes(WithoutTrailingDelimiters(Dir), path))
        return false;
    struct stat st {};
    if (lstat(path.constData(), &st) != 0)
        return false;
    // A link is unlinked only when it leads to a folder; a link to a file or to nothing fails with
    // ENOTDIR.
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (stat(path.constData(), &target) != 0 || !S_ISDIR(target.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        return unlink(path.constData()) == 0;
    }
    // rmdir fails for a folder that is not empty.
    return rmdir(path.constData()) == 0;
}

bool CreateDir(const QString& Dir)
{
    QByteArray path;
    return FileNameToBytes(Dir, path) && mkdir(path.constData(), 0777) == 0;
}

void MkDir(const QString& Dir)
{
    if (!CreateDir(Dir)) {
        // errno is saved before Format and SysErrorMessage run, since they may change it.
        const int err = errno;
        throw EInOutError(Format(u"Cannot create folder \"%s\". %s"_qs, {Dir, SysErrorMessage(err)}), err);
    }
}

bool ForceDirectories(const QString& Dir)
{
    if (Dir.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    // Dropping the trailing "/" lets ExtractFileDir give the parent: "a/b/" becomes "a/b", whose
    // parent is "a".
    const QString dir = ExcludeTrailingPathDelimiter(Dir);
    if (DirectoryExists(dir))
        return true;
    const QString parent = ExtractFileDir(dir);
    // Recursion stops at the root, whose ExtractFileDir is "/" itself, or at the empty parent of a
    // relative path.
    if (!parent.isEmpty() && parent != dir && !ForceDirectories(parent))
        return false;
    // EEXIST with a folder present counts as success: the folder appeared after the
    // DirectoryExists test.
    return CreateDir(dir) || (errno == EEXIST && DirectoryExists(dir));
}

bool MoveFileW(const QString& ExistingFileName, const QString& NewFileName)
{
    QByteArray from, to;
    if (!FileNameToBytes(ExistingFileName, from) || !FileNameToBytes(NewFileName, to))
        return false;
    // RENAME_NOREPLACE makes the existence test and the rename one step, so an entry created
    // meanwhile is never overwritten.
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These codes mean the flag or call is not supported here; any other failure belongs to the
    // move itself.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A file system without the no-replace flag: test, then rename.
    struct stat st {};
    // lstat, not stat, so even a dangling link under the new name counts as existing.
    if (lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.constData(), to.constData()) == 0;
}

bool RenameFile(const QString& OldName, const QString& NewName) { return MoveFileW(OldName, NewName); }
