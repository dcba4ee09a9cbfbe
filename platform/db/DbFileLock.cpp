#include "platform/db/DbFileLock.h"

#include "platform/db/DbFiles.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

struct TDbFileLock::TEntry {
    int Fd = -1;
    dev_t Device = 0;
    ino_t Inode = 0;
    QByteArray Path;
    QString DatabaseName;
    int Shared = 0;
    int Exclusive = 0;
};

namespace {

using TEntry = TDbFileLock::TEntry;

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

// The locks this process holds, one per lock file.
std::vector<std::unique_ptr<TEntry>>& registry()
{
    static std::vector<std::unique_ptr<TEntry>> entries;
    return entries;
}

std::function<void()>& waitHook()
{
    static std::function<void()> hook;
    return hook;
}

[[noreturn]] void raise(const QString& databaseName, const QString& why)
{
    throw EDatabaseError(QStringLiteral("Cannot lock the database \"%1\": %2").arg(databaseName, why));
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The lock file of the file a name stands for, so that every name of one
// database (a link, the target) meets the same lock.
QByteArray lockPath(const QString& databaseName)
{
    return DbSystemFileName(ResolveDbFileName(databaseName)) + "-lock";
}

TEntry* findEntry(const struct stat& st)
{
    for (const auto& e : registry())
        if (e->Device == st.st_dev && e->Inode == st.st_ino)
            return e.get();
    return nullptr;
}

// Takes this process's hold for a lock file it holds already; false when
// it holds none.
bool joinHeld(const struct stat& st, TDbLockMode mode, const QString& databaseName, TEntry*& entry)
{
    entry = findEntry(st);
    if (!entry)
        return false;
    if (mode == dlmShared) {
        ++entry->Shared;
    } else if (entry->Exclusive > 0) {
        ++entry->Exclusive;
    } else {
        raise(databaseName, QStringLiteral("this program has it open"));
    }
    return true;
}

TEntry* acquire(const QString& databaseName, TDbLockMode mode, int timeoutMs)
{
    const QByteArray path = lockPath(databaseName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool waited = false;
    for (;;) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && (errno == EACCES || errno == EROFS) && mode == dlmShared) {
            // A folder this program may not write to: it takes the lock file
            // that someone who may has made, and goes on without one else.
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0 && errno == ENOENT)
                return nullptr;
        }
        if (fd < 0)
            raise(databaseName, SysErrorMessage(errno));
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::close(fd);
            raise(databaseName, SysErrorMessage(error));
        }
        {
            std::lock_guard<std::mutex> guard(registryMutex());
            TEntry* held = nullptr;
            if (joinHeld(st, mode, databaseName, held)) {
                ::close(fd);
                return held;
            }
        }
        if (::flock(fd, (mode == dlmExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
            // The lock file may have been removed by its last holder between
            // the open and the lock: then this lock guards nothing.
            struct stat now;
            if (::stat(path.constData(), &now) == 0 && sameFile(st, now)) {
                auto entry = std::make_unique<TEntry>();
                entry->Fd = fd;
                entry->Device = st.st_dev;
                entry->Inode = st.st_ino;
                entry->Path = path;
                entry->DatabaseName = databaseName;
                (mode == dlmExclusive ? entry->Exclusive : entry->Shared) = 1;
                std::lock_guard<std::mutex> guard(registryMutex());
                registry().push_back(std::move(entry));
                return registry().back().get();
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            raise(databaseName, SysErrorMessage(error));
        if (!waited) {
            waited = true;
            if (waitHook())
                waitHook()();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            raise(databaseName, QStringLiteral("another program holds it (waited %1 s)").arg(timeoutMs / 1000.0));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void release(TEntry* entry, TDbLockMode mode)
{
    if (!entry)
        return;
    std::lock_guard<std::mutex> guard(registryMutex());
    if (mode == dlmExclusive) {
        if (--entry->Exclusive == 0 && entry->Shared > 0)
            ::flock(entry->Fd, LOCK_SH);
    } else {
        --entry->Shared;
    }
    if (entry->Shared > 0 || entry->Exclusive > 0)
        return;
    // The last holder anywhere removes the file; one that waits for it
    // meanwhile sees it gone once it has the lock, and starts again. The
    // lock files made here stay empty: a file with content under the name
    // is someone else's and stays.
    struct stat now;
    if (::flock(entry->Fd, LOCK_EX | LOCK_NB) == 0 && ::stat(entry->Path.constData(), &now) == 0 &&
        now.st_dev == entry->Device && now.st_ino == entry->Inode && now.st_size == 0)
        ::unlink(entry->Path.constData());
    ::close(entry->Fd);
    std::erase_if(registry(), [entry](const auto& e) { return e.get() == entry; });
}

} // namespace

TDbFileLock::TDbFileLock(const QString& DatabaseFileName, TDbLockMode Mode, int TimeoutMs)
    : FEntry(acquire(DatabaseFileName, Mode, TimeoutMs)), FMode(Mode)
{
}

TDbFileLock::~TDbFileLock() { release(FEntry, FMode); }

void SetDbLockWaitHook(std::function<void()> Hook) { waitHook() = std::move(Hook); }
