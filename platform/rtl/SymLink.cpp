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

[[noreturn]] void RaiseCopyError(const QString& Link, const QString& NewLink, int err)
{
    throw EInOutError(Format(u"Cannot copy link \"%s\" to \"%s\". %s"_qs, {Link, NewLink, SysErrorMessage(err)}), err);
}

// Makes a link holding Text under a temporary name in Folder and puts it in
// place of Name while that holds Expected.
bool PlaceLink(const QByteArray& Text, const TFolderHandle& Folder, const QByteArray& Name,
               const TFileIdentity& Expected, const QString& Link, const QString& NewLink)
{
    // A link takes the place of a file or of another link, never of a
    // folder: swapped aside, a folder could not be removed.
    struct stat st {};
    if (Folder.StatChild(Name, st) && S_ISDIR(st.st_mode))
        RaiseCopyError(Link, NewLink, EISDIR);
    const QByteArray temp = MakeUnderFreeName(HiddenNamePrefix(Name), [&](const QByteArray& Temp) {
        return symlinkat(Text.constData(), Folder.Fd(), Temp.constData()) == 0;
    });
    if (temp.isEmpty())
        RaiseCopyError(Link, NewLink, errno);
    const TPlacement placement = PlaceEntry(Folder.Fd(), temp, Name, Expected, NewLink);
    const int err = errno;
    switch (placement) {
    case TPlacement::Placed:
        return true;
    case TPlacement::KeptAside:
        // The temporary name holds another program's entry now: it stays.
        RaiseKeptAside(NewLink, temp, err);
    case TPlacement::NameHolds:
    case TPlacement::Failed:
        break;
    }
    unlinkat(Folder.Fd(), temp.constData(), 0);
    if (placement == TPlacement::Failed)
        RaiseCopyError(Link, NewLink, err);
    return false;
}

} // namespace

bool IsSymLink(const QString& Path)
{
    QByteArray path;
    struct stat st {};
    return FileNameToBytes(Path, path) && lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool PlaceSymLinkCopy(const QString& Link, const QString& NewLink, const TFileIdentity& Expected)
{
    QByteArray from, text, name;
    if (!FileNameToBytes(Link, from) || !ReadLinkText(AT_FDCWD, from, text))
        RaiseCopyError(Link, NewLink, errno);
    const TFolderHandle folder = TFolderHandle::Open(ExtractFileDir(NewLink), true);
    if (!folder.IsOpen() || !FileNameToBytes(ExtractFileName(NewLink), name))
        RaiseCopyError(Link, NewLink, errno);
    return PlaceLink(text, folder, name, Expected, Link, NewLink);
}

bool PlaceSymLinkCopy(const TFolderHandle& From, const TFolderHandle& To, const QByteArray& Name,
                      const TFileIdentity& Expected, const QString& Link, const QString& NewLink)
{
    QByteArray text;
    if (!ReadLinkText(From.Fd(), Name, text))
        RaiseCopyError(Link, NewLink, errno);
    return PlaceLink(text, To, Name, Expected, Link, NewLink);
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
