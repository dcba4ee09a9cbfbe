#include "platform/rtl/FindFile.h"

#include "platform/rtl/FileDate.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FindMask.h"
#include "platform/rtl/SysFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

struct TSearchState {
    DIR* Dir = nullptr;
    QByteArray DirBytes; // the folder with a trailing "/", for the entries' paths
    std::optional<TFindMask> Mask;

    ~TSearchState()
    {
        if (Dir)
            closedir(Dir);
    }
};

namespace {

// Reads entries until one passes the mask and the attribute filter.
int32_t readNext(TSearchRec& F)
{
    TSearchState& state = *F.FindHandle;
    for (;;) {
        errno = 0;
        struct dirent* entry = readdir(state.Dir);
        if (!entry)
            return errno != 0 ? errno : ENOENT;

        const QByteArray nameBytes(entry->d_name);
        const QString name = FileNameFromBytes(nameBytes);
        if (!state.Mask->Matches(name))
            continue;

        const int dirFd = dirfd(state.Dir);
        struct stat linkStat {};
        if (fstatat(dirFd, entry->d_name, &linkStat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue; // removed since the folder was read
            return errno;
        }
        struct stat target = linkStat;
        bool targetValid = true;
        if (S_ISLNK(linkStat.st_mode) && fstatat(dirFd, entry->d_name, &target, 0) != 0) {
            target = linkStat;
            targetValid = false;
        }

        const QByteArray entryPath = state.DirBytes + nameBytes;
        const int32_t attr = AttributesFromStat(entryPath, name, linkStat, target, targetValid);
        if (attr & F.ExcludeAttr)
            continue;

        F.Name = name;
        F.Attr = attr;
        F.Size = (!targetValid || S_ISDIR(target.st_mode)) ? 0 : int64_t(target.st_size);
        F.TimeStamp = UnixToDateTime(target.st_mtim.tv_sec, target.st_mtim.tv_nsec);
        F.Time = DateTimeToFileDate(F.TimeStamp);
        return 0;
    }
}

} // namespace

TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;
TSearchRec::TSearchRec(TSearchRec&&) noexcept = default;
TSearchRec& TSearchRec::operator=(TSearchRec&&) noexcept = default;

int32_t FindFirst(const QString& Path, int32_t Attr, TSearchRec& F)
{
    FindClose(F);
    const qsizetype slash = Path.lastIndexOf(u'/');
    const QString dir = slash < 0 ? QStringLiteral(".") : Path.left(slash == 0 ? 1 : slash);
    auto state = std::make_unique<TSearchState>();
    state->Mask.emplace(Path.mid(slash + 1));

    QByteArray dirBytes;
    if (!FileNameToBytes(dir, dirBytes))
        return errno;
    state->Dir = opendir(dirBytes.constData());
    if (!state->Dir)
        return errno;
    state->DirBytes = dirBytes.endsWith('/') ? dirBytes : dirBytes + '/';

    F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    F.FindHandle = std::move(state);
    const int32_t rc = readNext(F);
    if (rc != 0)
        FindClose(F);
    return rc;
}

int32_t FindNext(TSearchRec& F)
{
    if (!F.FindHandle)
        return EBADF;
    return readNext(F);
}

void FindClose(TSearchRec& F) { F.FindHandle.reset(); }
