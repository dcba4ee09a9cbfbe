#include "platform/rtl/TFolderHandle.h"

#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FileName.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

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
    return TFolderHandle(open(sysPath.constData(), kFolderFlags | (FollowLast ? 0 : O_NOFOLLOW)));
}

TFolderHandle TFolderHandle::OpenChild(const QByteArray& Name) const
{
    return TFolderHandle(openat(FFd, Name.constData(), kFolderFlags | O_NOFOLLOW));
}

bool TFolderHandle::ReadNames(std::vector<QByteArray>& Names) const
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
        errno = 0;
        const struct dirent* entry = readdir(dir);
        if (!entry) {
            err = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            Names.push_back(name);
    }
    closedir(dir);
    errno = err;
    return err == 0;
}

bool TFolderHandle::StatChild(const QByteArray& Name, struct stat& Status) const
{
    return fstatat(FFd, Name.constData(), &Status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool TFolderHandle::RemoveChild(const QByteArray& Name, bool Folder) const
{
    return unlinkat(FFd, Name.constData(), Folder ? AT_REMOVEDIR : 0) == 0;
}

TFolderHandle TFolderHandle::CreateChild(const QByteArray& Name, bool& Created) const
{
    Created = mkdirat(FFd, Name.constData(), 0700) == 0;
    if (!Created && errno != EEXIST)
        return TFolderHandle();
    return OpenChild(Name);
}

bool TFolderHandle::StatChildTarget(const QByteArray& Name, struct stat& Status) const
{
    return fstatat(FFd, Name.constData(), &Status, 0) == 0;
}

uint32_t TFolderHandle::Mode() const
{
    struct stat st {};
    return fstat(FFd, &st) == 0 ? uint32_t(st.st_mode & 07777) : 0;
}

bool TFolderHandle::SetMode(uint32_t Mode) const { return fchmod(FFd, mode_t(Mode)) == 0; }
