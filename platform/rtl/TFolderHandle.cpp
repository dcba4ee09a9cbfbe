/*
 * Owns one open folder descriptor and does its work relative to it. Paths are resolved against the
 * folder without following links. Open and OpenParent start from a path. OpenChild and OpenBeneath
 * go down from an open folder, refusing links and "..". ReadNames, StatChild, RemoveChild and
 * CreateChild act on entries by name inside the folder. CreateChild checks that the folder it
 * opens is the one it made. A handle is moved, never shared: the moved-from handle holds -1 and
 * its destructor closes nothing.
 */
#include "platform/rtl/TFolderHandle.h"

#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"

#include <QList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

// O_DIRECTORY makes an open of anything but a folder fail.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

} // namespace

TFolderHandle::~TFolderHandle()
{
    if (FFd >= 0)
        close(FFd);
}

TFolderHandle::TFolderHandle(TFolderHandle&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}

TFolderHandle& TFolderHandle::operator=(TFolderHandle&& Other) noexcept
{
    // Guards against moving into itself, which would otherwise close the descriptor it keeps.
    if (this != &Other) {
        if (FFd >= 0)
            close(FFd);
        FFd = std::exchange(Other.FFd, -1);
    }
    return *this;
}

TFolderHandle TFolderHandle::Open(const QString& Path, bool FollowLast)
{
    QByteArray sysPath;
    if (!FileNameToBytes(Path, sysPath))
        return TFolderHandle();
    // With FollowLast false, a link as the last component makes the open fail.
    return TFolderHandle(open(sysPath.constData(), kFolderFlags | (FollowLast ? 0 : O_NOFOLLOW)));
}

TFolderHandle TFolderHandle::OpenParent(const QString& Path, QByteArray& Name)
{
    if (!FileNameToBytes(ExtractFileName(Path), Name))
        return TFolderHandle();
    const QString folder = ExtractFileDir(Path);
    // A bare name lies in the current folder. Links in the folder path itself are followed.
    return Open(folder.isEmpty() ? QStringLiteral(".") : folder, true);
}

TFolderHandle TFolderHandle::OpenChild(const QByteArray& Name) const
{
    return TFolderHandle(openat(FFd, Name.constData(), kFolderFlags | O_NOFOLLOW));
}

TFolderHandle TFolderHandle::OpenBeneath(const QByteArray& RelativePath) const
{
    const QList<QByteArray> steps = RelativePath.split('/');
    // Absolute paths and ".." steps are refused with EXDEV before any call, so the result cannot
    // leave this folder.
    if (RelativePath.startsWith('/') || steps.contains("..")) {
        errno = EXDEV;
        return TFolderHandle();
    }
    // A nonzero result from InjectedFault is taken as the error of the call.
    int err = InjectedFault(TFaultPoint::OpenBeneath, FFd);
    if (err == 0) {
        open_how how{};
        how.flags = uint64_t(kFolderFlags | O_NOFOLLOW);
        // The kernel resolves the whole path inside the folder, refusing every link.
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
        // An empty path opens the folder itself again.
        const QByteArray path = RelativePath.isEmpty() ? QByteArrayLiteral(".") : RelativePath;
        const int fd = int(syscall(SYS_openat2, FFd, path.constData(), &how, sizeof how));
        if (fd >= 0)
            return TFolderHandle(fd);
        err = errno;
    }
    // Where the one call is missing (an older system, or a sandbox that
    // forbids it) or was disturbed by a rename meanwhile: one step at a
    // time, each refusing a link.
    if (err != ENOSYS && err != EPERM && err != EINVAL && err != E2BIG && err != EAGAIN) {
        errno = err;
        return TFolderHandle();
    }
    // The walk starts from a copy, so reassigning folder never closes this handle's descriptor.
    TFolderHandle folder(fcntl(FFd, F_DUPFD_CLOEXEC, 0));
    for (const QByteArray& step : steps) {
        if (!folder.IsOpen())
            break;
        // Empty and "." steps are skipped. Example: "a//./b" opens a, then b.
        if (!step.isEmpty() && step != ".")
            folder = folder.OpenChild(step);
    }
    return folder;
}

bool TFolderHandle::IsMountRoot() const
{
    struct statx self {};
    // AT_EMPTY_PATH makes statx describe the open folder itself.
    if (statx(FFd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &self) != 0)
        return false;
    // The mask tells whether the system reports the mount-root bit at all.
    if (self.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (self.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // A system that does not tell: a folder on another device than the one
    // holding it is mounted there (a bind mount of the same device is missed).
    struct statx parent {};
    return statx(FFd, "..", AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &parent) == 0 &&
           (parent.stx_dev_major != self.stx_dev_major || parent.stx_dev_minor != self.stx_dev_minor);
}

bool TFolderHandle::ReadNames(std::vector<QByteArray>& Names, std::vector<unsigned char>* Types) const
{
    if (const int err = InjectedFault(TFaultPoint::FolderRead, FFd)) {
        errno = err;
        return false;
    }
    // The listing reads through a copy of the handle, so closing it leaves
    // this one open.
    const int listFd = fcntl(FFd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        const int err = errno;
        if (listFd >= 0)
            close(listFd);
        errno = err;
        return false;
    }
    // The copy shares its reading place with this handle: start at the top.
    rewinddir(dir);
    int err = 0;
    for (;;) {
        // errno is cleared so that a null from readdir can be told apart as the end or an error.
        errno = 0;
        const struct dirent* entry = readdir(dir);
        if (!entry) {
            err = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        Names.push_back(name);
        if (Types)
            Types->push_back(entry->d_type);
    }
    closedir(dir);
    // errno is left at 0 after a full listing, and otherwise at the error that ended it.
    errno = err;
    return err == 0;
}

bool TFolderHandle::StatChild(const QByteArray& Name, struct stat& Status) const
{
    // A link is described itself, not its target.
    return fstatat(FFd, Name.constData(), &Status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool TFolderHandle::RemoveChild(const QByteArray& Name, bool Folder) const
{
    return unlinkat(FFd, Name.constData(), Folder ? AT_REMOVEDIR : 0) == 0;
}

TFolderHandle TFolderHandle::CreateChild(const QByteArray& Name, bool TakeExisting, TMade& Made) const
{
    // The new folder is made with mode 0700.
    if (mkdirat(FFd, Name.constData(), 0700) != 0) {
        if (errno != EEXIST || !TakeExisting) {
            Made = TMade::Failed;
            return TFolderHandle();
        }
        TFolderHandle existing = OpenChild(Name);
        Made = existing.IsOpen() ? TMade::Existing : TMade::Failed;
        return existing;
    }
    // What the name holds right after it was made, and what is opened, must
    // be one folder.
    struct stat made {}, opened {};
    // From here on, a failure means something now has the name but may not be the folder made.
    Made = TMade::Changed;
    if (!StatChild(Name, made) || !S_ISDIR(made.st_mode))
        return TFolderHandle();
    TFolderHandle folder = OpenChild(Name);
    if (!folder.IsOpen()) {
        // ELOOP, ENOTDIR and ENOENT mean the name was replaced or removed meanwhile, so Made stays
        // Changed.
        if (errno != ELOOP && errno != ENOTDIR && errno != ENOENT)
            Made = TMade::Failed;
        return TFolderHandle();
    }
    // The same device and inode before and after the open show that the folder opened is the one
    // made.
    if (fstat(folder.FFd, &opened) != 0 || opened.st_dev != made.st_dev || opened.st_ino != made.st_ino)
        return TFolderHandle();
    Made = TMade::Made;
    return folder;
}

bool TFolderHandle::StatChildTarget(const QByteArray& Name, struct stat& Status) const
{
    // Unlike StatChild, this follows a link to its target.
    return fstatat(FFd, Name.constData(), &Status, 0) == 0;
}

bool TFolderHandle::Status(struct stat& Status) const { return fstat(FFd, &Status) == 0; }

uint32_t TFolderHandle::Mode() const
{
    struct stat st {};
    // Returns the permission bits plus the set-id and sticky bits, or 0 when the folder cannot be
    // read.
    return Status(st) ? uint32_t(st.st_mode & 07777) : 0;
}

bool TFolderHandle::SetMode(uint32_t Mode) const { return fchmod(FFd, mode_t(Mode)) == 0; }
