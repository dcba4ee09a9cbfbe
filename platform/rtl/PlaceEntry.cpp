#include "platform/rtl/PlaceEntry.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool NameHolds(int DirFd, const QByteArray& Name, const TFileIdentity& Expected)
{
    struct stat st {};
    if (fstatat(DirFd, Name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Expected.Size < 0;
    return SameFileState(FileIdentityOf(st), Expected);
}

// A rename with Flags, or the file system's answer that it has none.
int RenameWith(int DirFd, const QByteArray& From, const QByteArray& To, unsigned Flags, const QString& Path)
{
    if (const int err = InjectedFault(TFaultPoint::RenameFlags, Path))
        return err;
    return renameat2(DirFd, From.constData(), DirFd, To.constData(), Flags) == 0 ? 0 : errno;
}

bool Unsupported(int Error) { return Error == EINVAL || Error == ENOSYS || Error == EOPNOTSUPP; }

TPlacement Failed(int Error)
{
    errno = Error;
    return TPlacement::Failed;
}

// The check right before a plain rename: what a file system without the
// one-step renames allows.
TPlacement RenameAfterCheck(int DirFd, const QByteArray& Temp, const QByteArray& Name, const TFileIdentity& Expected)
{
    if (!NameHolds(DirFd, Name, Expected))
        return TPlacement::NameHolds;
    return renameat(DirFd, Temp.constData(), DirFd, Name.constData()) == 0 ? TPlacement::Placed : Failed(errno);
}

// The name is taken only while it is free.
TPlacement PlaceWhereFree(int DirFd, const QByteArray& Temp, const QByteArray& Name, const QString& Path)
{
    int err = RenameWith(DirFd, Temp, Name, RENAME_NOREPLACE, Path);
    if (err == 0)
        return TPlacement::Placed;
    if (err == EEXIST)
        return TPlacement::NameHolds;
    if (!Unsupported(err))
        return Failed(err);
    // A second name is made only where the name is free, then the
    // temporary one goes.
    err = InjectedFault(TFaultPoint::HardLink, Path);
    if (err == 0)
        err = linkat(DirFd, Temp.constData(), DirFd, Name.constData(), 0) == 0 ? 0 : errno;
    if (err == 0) {
        unlinkat(DirFd, Temp.constData(), 0);
        return TPlacement::Placed;
    }
    if (err == EEXIST)
        return TPlacement::NameHolds;
    if (err != EPERM && !Unsupported(err))
        return Failed(err);
    return RenameAfterCheck(DirFd, Temp, Name, {});
}

// The entry is replaced only while it is still what it was.
TPlacement Replace(int DirFd, const QByteArray& Temp, const QByteArray& Name, const TFileIdentity& Expected,
                   const QString& Path)
{
    // A name already changed is not touched at all, not even for a moment.
    if (!NameHolds(DirFd, Name, Expected))
        return TPlacement::NameHolds;
    // The two names are swapped in one step; what then lies under the
    // temporary name is checked, and goes back when it is not the entry
    // expected (changed between the check and the swap).
    const int err = RenameWith(DirFd, Temp, Name, RENAME_EXCHANGE, Path);
    if (err == ENOENT)
        return TPlacement::NameHolds;
    if (Unsupported(err))
        return RenameAfterCheck(DirFd, Temp, Name, Expected);
    if (err != 0)
        return Failed(err);
    if (NameHolds(DirFd, Temp, Expected)) {
        unlinkat(DirFd, Temp.constData(), 0);
        return TPlacement::Placed;
    }
    // Should that fail too, the temporary name holds another program's
    // entry: it stays where it is, and the caller says where.
    if (renameat2(DirFd, Temp.constData(), DirFd, Name.constData(), RENAME_EXCHANGE) != 0)
        return TPlacement::KeptAside;
    return TPlacement::NameHolds;
}

} // namespace

TPlacement PlaceEntry(int DirFd, const QByteArray& Temp, const QByteArray& Name, const TFileIdentity& Expected,
                      const QString& Path)
{
    return Expected.Size < 0 ? PlaceWhereFree(DirFd, Temp, Name, Path) : Replace(DirFd, Temp, Name, Expected, Path);
}

void RaiseKeptAside(const QString& Path, const QByteArray& Temp, int Error)
{
    const QString kept = ExtractFilePath(Path) + FileNameFromBytes(Temp);
    throw EInOutError(Format(u"\"%s\" holds the copy now: what another program put there during the copy could not be "
                             u"put back and is kept as \"%s\". %s"_qs,
                             {Path, kept, SysErrorMessage(Error)}),
                      Error);
}
