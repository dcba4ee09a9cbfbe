#include "platform/rtl/SymLink.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PlaceEntry.h"
#include "platform/rtl/SysError.h"
#include "platform/rtl/TFolderHandle.h"
#include "platform/rtl/TemporaryName.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text of the link name inside dirFd, or false with errno set.
bool ReadLinkText(int dirFd, const QByteArray& link, QByteArray& text)
{
    struct stat st {};
    if (fstatat(dirFd, link.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISLNK(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    // The size lstat reports may be 0 (some file systems) or stale: grow
    // until the text fits with room to spare.
    for (qsizetype size = st.st_size > 0 ? st.st_size + 1 : 256;; size *= 2) {
        text.resize(size);
        const ssize_t n = readlinkat(dirFd, link.constData(), text.data(), size_t(size));
        if (n < 0)
            return false;
        if (n < size) {
            text.resize(n);
            return true;
        }
    }
}

bool CopyLink(int fromDir, const QByteArray& from, int toDir, const QByteArray& to)
{
    QByteArray text;
    if (!ReadLinkText(fromDir, from, text))
        return false;
    if (symlinkat(text.constData(), toDir, to.constData()) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat st {};
    if (fstatat(toDir, to.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
        errno = EEXIST;
        return false;
    }
    return unlinkat(toDir, to.constData(), 0) == 0 && symlinkat(text.constData(), toDir, to.constData()) == 0;
}

[[noreturn]] void RaiseCopyError(const QString& Link, const QString& NewLink, int err)
{
    throw EInOutError(Format(u"Cannot copy link \"%s\" to \"%s\". %s"_qs, {Link, NewLink, SysErrorMessage(err)}), err);
}

} // namespace

bool IsSymLink(const QString& Path)
{
    QByteArray path;
    struct stat st {};
    return FileNameToBytes(Path, path) && lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

void CopySymLink(const QString& Link, const QString& NewLink)
{
    QByteArray from, to;
    if (!FileNameToBytes(Link, from) || !FileNameToBytes(NewLink, to) || !CopyLink(AT_FDCWD, from, AT_FDCWD, to))
        RaiseCopyError(Link, NewLink, errno);
}

bool PlaceSymLinkCopy(const QString& Link, const QString& NewLink, const TFileIdentity& Expected)
{
    QByteArray from, text, name;
    if (!FileNameToBytes(Link, from) || !ReadLinkText(AT_FDCWD, from, text))
        RaiseCopyError(Link, NewLink, errno);
    const TFolderHandle folder = TFolderHandle::Open(ExtractFileDir(NewLink), true);
    if (!folder.IsOpen() || !FileNameToBytes(ExtractFileName(NewLink), name))
        RaiseCopyError(Link, NewLink, errno);
    struct stat st {};
    if (fstatat(folder.Fd(), name.constData(), &st, 0) == 0 && S_ISDIR(st.st_mode))
        RaiseCopyError(Link, NewLink, EISDIR);
    // The link is made under a temporary name and put in place as a file
    // copy is.
    const QByteArray temp = MakeUnderFreeName(HiddenNamePrefix(name), [&](const QByteArray& Temp) {
        return symlinkat(text.constData(), folder.Fd(), Temp.constData()) == 0;
    });
    if (temp.isEmpty())
        RaiseCopyError(Link, NewLink, errno);
    const TPlacement placement = PlaceEntry(folder.Fd(), temp, name, Expected, NewLink);
    if (placement == TPlacement::Placed)
        return true;
    const int err = errno;
    unlinkat(folder.Fd(), temp.constData(), 0);
    if (placement == TPlacement::Failed)
        RaiseCopyError(Link, NewLink, err);
    return false;
}

void CopySymLink(const TFolderHandle& From, const TFolderHandle& To, const QByteArray& Name, const QString& Link,
                 const QString& NewLink)
{
    if (!CopyLink(From.Fd(), Name, To.Fd(), Name))
        RaiseCopyError(Link, NewLink, errno);
}

QString RealPath(const QString& Path)
{
    QByteArray path;
    if (!FileNameToBytes(Path, path))
        return QString();
    char* resolved = realpath(path.constData(), nullptr);
    if (!resolved)
        return QString();
    const QString result = FileNameFromBytes(QByteArrayView(resolved));
    free(resolved);
    return result;
}
