#include "platform/rtl/CheckedRemoval.h"

#include "platform/rtl/FaultHook.h"
#include "platform/rtl/PlaceEntry.h"
#include "platform/rtl/TFolderHandle.h"
#include "platform/rtl/TemporaryName.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

TCheckedRemoval Outcome(TCheckedRemoval::TResult Result, int Error = 0, const QByteArray& Aside = {})
{
    return {Result, Error, Aside};
}

// The check right before a removal by the name: what a file system without
// the one-step rename allows.
TCheckedRemoval RemoveAfterCheck(int DirFd, const QByteArray& Name, const std::function<bool(const struct stat&)>& Goes)
{
    struct stat st {};
    if (fstatat(DirFd, Name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Outcome(TCheckedRemoval::Gone) : Outcome(TCheckedRemoval::Failed, errno);
    if (!Goes(st))
        return Outcome(TCheckedRemoval::Kept);
    if (unlinkat(DirFd, Name.constData(), 0) == 0)
        return Outcome(TCheckedRemoval::Removed);
    return errno == ENOENT ? Outcome(TCheckedRemoval::Gone) : Outcome(TCheckedRemoval::Failed, errno);
}

// Moves the entry aside onto a free temporary name; the name, or empty with
// the error.
QByteArray MoveAside(int DirFd, const QByteArray& Name, const QString& Path, int& Error)
{
    const QByteArray aside = MakeUnderFreeName(HiddenNamePrefix(Name), [&](const QByteArray& Aside) {
        if (const int err = InjectedFault(TFaultPoint::RenameFlags, Path)) {
            errno = err;
            return false;
        }
        return renameat2(DirFd, Name.constData(), DirFd, Aside.constData(), RENAME_NOREPLACE) == 0;
    });
    Error = aside.isEmpty() ? errno : 0;
    return aside;
}

} // namespace

TCheckedRemoval RemoveChecked(const TFolderHandle& Folder, const QByteArray& Name,
                              const std::function<bool(const struct stat&)>& Goes, const QString& Path)
{
    const int dirFd = Folder.Fd();
    int err = 0;
    const QByteArray aside = MoveAside(dirFd, Name, Path, err);
    if (aside.isEmpty()) {
        if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP)
            return RemoveAfterCheck(dirFd, Name, Goes);
        return Outcome(err == ENOENT ? TCheckedRemoval::Gone : TCheckedRemoval::Failed, err);
    }
    // The entry now lies where nothing else looks for it.
    struct stat st {};
    TCheckedRemoval outcome;
    if (fstatat(dirFd, aside.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        outcome = errno == ENOENT ? Outcome(TCheckedRemoval::Gone) : Outcome(TCheckedRemoval::Failed, errno);
    else if (!Goes(st))
        outcome = Outcome(TCheckedRemoval::Kept);
    else if (unlinkat(dirFd, aside.constData(), 0) == 0)
        return Outcome(TCheckedRemoval::Removed);
    else
        outcome = Outcome(TCheckedRemoval::Failed, errno);
    if (outcome.Result == TCheckedRemoval::Gone)
        return outcome;
    // Back under its name, only while that is free: a file another program
    // saved there meanwhile is not replaced, and this one stays aside.
    if (renameat2(dirFd, aside.constData(), dirFd, Name.constData(), RENAME_NOREPLACE) != 0) {
        if (outcome.Error == 0)
            outcome.Error = errno;
        outcome.Aside = aside;
    }
    return outcome;
}
