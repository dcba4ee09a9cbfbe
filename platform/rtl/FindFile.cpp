/*
 * Enumerates a folder with opendir and readdir. The open DIR and the current entry's cached facts
 * live in a TSearchState owned by TSearchRec::FindHandle. FindFirst splits the path into folder
 * and mask, opens the folder and calls readNext, which FindNext also calls. readNext skips names
 * the mask rejects and, when attributes are excluded, reads each entry's attributes to filter it.
 * Stat results and attributes are fetched lazily, relative to the folder's descriptor; Enter
 * clears those caches for each entry, and FindClose destroys the state, closing the folder.
 */
#include "platform/rtl/FindFile.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/FindMask.h"
#include "platform/rtl/SysFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The extended attribute of an entry of an open folder, relative to the
// folder's handle: getxattrat where the kernel has it (6.13 on), else the
// handle's name in /proc.
#ifndef SYS_getxattrat
#define SYS_getxattrat 464
#endif

struct TXattrArgs {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
};

// Set once the call reports ENOSYS, so later lookups go straight to /proc. Relaxed order suffices:
// a stale false costs only one more failing call.
std::atomic<bool> gNoGetxattrat{false};

ssize_t getxattrAt(int dirFd, const char* name, const char* attribute, char* buffer, size_t size)
{
    if (!gNoGetxattrat.load(std::memory_order_relaxed)) {
        TXattrArgs args{uint64_t(uintptr_t(buffer)), uint32_t(size), 0};
        const long n = syscall(SYS_getxattrat, dirFd, name, 0, attribute, &args, sizeof args);
        if (n >= 0 || errno != ENOSYS)
            return ssize_t(n);
        gNoGetxattrat.store(true, std::memory_order_relaxed);
    }
    // The /proc/self/fd entry of the descriptor leads to the folder, so appending the entry's name
    // reaches it without the folder's path. getxattr follows a link named by the entry.
    const QByteArray path = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(dirFd) + '/' + name;
    return getxattr(path.constData(), attribute, buffer, size);
}

} // namespace

struct TSearchState {
    DIR* Dir = nullptr;
    std::optional<TFindMask> Mask;

    // The current entry, and what has been read about it so far.
    QByteArray Name;
    unsigned char Type = DT_UNKNOWN;
    bool StatRead = false;
    bool Readable = false;
    // LinkStat describes the entry itself. Target holds the link's target, or a copy of LinkStat
    // for a non-link or for a link whose target cannot be read.
    struct stat LinkStat {};
    struct stat Target {};
    bool TargetValid = false;
    bool AttrRead = false;
    int32_t Attr = 0;

    ~TSearchState()
    {
        if (Dir)
            closedir(Dir);
    }

    // Only the flags are reset. The stat fields keep stale values, but every reader calls ReadStat
    // first.
    void Enter(const char* name, unsigned char type)
    {
        Name = name;
        Type = type;
        StatRead = false;
        AttrRead = false;
    }

    int Fd() const { return dirfd(Dir); }

    void ReadStat()
    {
        if (StatRead)
            return;
        StatRead = true;
        Readable = fstatat(Fd(), Name.constData(), &LinkStat, AT_SYMLINK_NOFOLLOW) == 0;
        Target = LinkStat;
        TargetValid = Readable;
        // A link whose target cannot be read keeps LinkStat as Target, so its time is the link's
        // own and Size gives 0.
        if (Readable && S_ISLNK(LinkStat.st_mode) && fstatat(Fd(), Name.constData(), &Target, 0) != 0) {
            Target = LinkStat;
            TargetValid = false;
        }
    }

    int32_t KindAttr()
    {
        // A type from the listing settles the answer without a stat. The exception is a link,
        // which is followed to see whether it leads to a folder.
        switch (Type) {
        case DT_DIR:
            return faDirectory;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return 0;
        }
        ReadStat();
        int32_t attr = 0;
        if (Readable && S_ISLNK(LinkStat.st_mode))
            attr |= faSymLink;
        if (TargetValid && S_ISDIR(Target.st_mode))
            attr |= faDirectory;
        // An entry that vanished still shows as a link when the listing said so.
        if (!Readable && Type == DT_LNK)
            attr |= faSymLink;
        return attr;
    }

    int32_t ReadAttr(const QString& name)
    {
        if (AttrRead)
            return Attr;
        AttrRead = true;
        ReadStat();
        if (Readable) {
            const int fd = Fd();
            // The lambda captures entry by reference, so it must not be kept past
            // AttributesFromStat's return.
            const QByteArray entry = Name;
            Attr = AttributesFromStat(
                [fd, &entry](const char* attribute, char* buffer, size_t size) {
                    return getxattrAt(fd, entry.constData(), attribute, buffer, size);
                },
                name, LinkStat, Target, TargetValid);
        } else {
            Attr = KindAttr() | AttributesFromName(name);
        }
        return Attr;
    }
};

namespace {

// Reads entries until one passes the mask and the attribute filter.
int32_t readNext(TSearchRec& F)
{
    TSearchState& state = *F.FindHandle;
    for (;;) {
        // readdir returns null both at the end and on error; only a cleared errno tells them
        // apart.
        errno = 0;
        struct dirent* entry = readdir(state.Dir);
        if (!entry)
            return errno != 0 ? errno : ENOENT;

        // d_name is only borrowed and may be overwritten by the next readdir, so it is converted
        // at once.
        const QString name = FileNameFromBytes(QByteArray::fromRawData(entry->d_name, qsizetype(strlen(entry->d_name))));
        if (!state.Mask->Matches(name))
            continue;

        state.Enter(entry->d_name, entry->d_type);
        // ExcludeAttr is 0 when Attr admits all four filtered kinds, and then no entry is stat'ed.
        if (F.ExcludeAttr != 0) {
            state.ReadStat();
            if (!state.Readable) {
                if (errno == ENOENT)
                    continue; // removed since the folder was read
                return errno;
            }
            // With Attr 0, every folder and every hidden entry is skipped here.
            if (state.ReadAttr(name) & F.ExcludeAttr)
                continue;
        }
        F.Name = name;
        return 0;
    }
}

} // namespace

int32_t TSearchRec::Attr() const
{
    // Without an open search, every query gives 0.
    return FindHandle ? FindHandle->ReadAttr(Name) : 0;
}

int32_t TSearchRec::KindAttr() const
{
    if (!FindHandle)
        return 0;
    // Once attributes are read, their kind bits are reused instead of looking again.
    return FindHandle->AttrRead ? FindHandle->Attr & (faDirectory | faSymLink) : FindHandle->KindAttr();
}

int64_t TSearchRec::Size() const
{
    if (!FindHandle)
        return 0;
    TSearchState& state = *FindHandle;
    state.ReadStat();
    return (!state.TargetValid || S_ISDIR(state.Target.st_mode)) ? 0 : int64_t(state.Target.st_size);
}

TDateTime TSearchRec::TimeStamp() const
{
    if (!FindHandle)
        return 0;
    TSearchState& state = *FindHandle;
    state.ReadStat();
    if (!state.Readable)
        return 0;
    return UnixToDateTime(state.Target.st_mtim.tv_sec, state.Target.st_mtim.tv_nsec);
}

// Defined here, where TSearchState is complete, because the unique_ptr's deleter needs its full
// type.
TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;
TSearchRec::TSearchRec(TSearchRec&&) noexcept = default;
TSearchRec& TSearchRec::operator=(TSearchRec&&) noexcept = default;

int32_t FindFirst(const QString& Path, int32_t Attr, TSearchRec& F)
{
    // Closes any earlier search held in F before F is reused.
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

    // Kinds among these four that Attr does not name are excluded: Attr faDirectory still excludes
    // hidden, system and volume entries.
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
