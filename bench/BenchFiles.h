#pragma once
// Fixtures on disk for the benchmarks, made with plain system calls so that
// making them stays quick: files of a given size and content, walks that
// read a folder as the C floor does, a byte-for-byte comparison of two
// trees, emptying a folder, and running another program to its end.

#include <QByteArray>
#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

inline std::string Local(const QString& path)
{
    return path.toLocal8Bit().toStdString();
}

// Creates (or replaces) the file Path with Size bytes whose content depends
// on Seed, so that two files of a fixture differ.
inline bool WriteFile(const std::string& path, int64_t size, unsigned seed = 0)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::vector<char> block(size_t(std::min<int64_t>(size, 1 << 20)));
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char((i * 131 + seed * 7919 + (i >> 12)) & 0xff);
    bool ok = true;
    for (int64_t done = 0; ok && done < size;) {
        const size_t n = size_t(std::min<int64_t>(int64_t(block.size()), size - done));
        block[0] = char(done >> 20);
        ok = ::write(fd, block.data(), n) == ssize_t(n);
        done += int64_t(n);
    }
    return ::close(fd) == 0 && ok;
}

// Creates (or replaces) the file Path of Hole bytes of a hole between two
// pieces of Piece bytes of content made as WriteFile makes them.
inline bool WriteSparseFile(const std::string& path, int64_t piece, int64_t hole, unsigned seed = 0)
{
    if (!WriteFile(path, piece, seed))
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::vector<char> block(static_cast<size_t>(piece), static_cast<char>(seed));
    const bool ok = ::pwrite(fd, block.data(), block.size(), off_t(piece + hole)) == ssize_t(block.size());
    return ::close(fd) == 0 && ok;
}

// The room a file takes on the disk, in bytes (-1 when it cannot be read).
inline int64_t RoomOnDisk(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? int64_t(st.st_blocks) * 512 : -1;
}

inline bool MakeFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0755) == 0;
}

// The C floor of a listing: every entry of the folder read with readdir
// and stat'ed relative to the open folder, without following links; the
// number of entries other than "." and "..".
inline int ReadAndStatFolder(const std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return -1;
    const int fd = ::dirfd(dir);
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            ++count;
    }
    ::closedir(dir);
    return count;
}

// The names in a folder other than "." and "..".
inline std::vector<std::string> Names(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Where a file holds content from At on: the next stretch [first, second)
// as the file system tells it ({Size, Size} when only holes are left; the
// rest of the file where it does not tell).
inline std::pair<int64_t, int64_t> NextContent(int fd, int64_t at, int64_t size)
{
    const off_t data = ::lseek(fd, off_t(at), SEEK_DATA);
    if (data < 0)
        return errno == ENXIO ? std::pair<int64_t, int64_t>{size, size} : std::pair<int64_t, int64_t>{at, size};
    const off_t hole = ::lseek(fd, data, SEEK_HOLE);
    return {int64_t(data), hole > data ? int64_t(hole) : size};
}

// Whether two files of Size bytes read back the same bytes. Only where
// either holds content is read: elsewhere both are holes, read as zeros,
// so that a file of gigabytes of holes is compared in a moment.
inline bool SameContent(const std::string& a, const std::string& b, int64_t size)
{
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    // Two buffers for every comparison of the run, made once and never
    // cleared: a tree of ten thousand small files is compared in a moment.
    constexpr int64_t kBuffer = 1 << 20;
    static const std::unique_ptr<char[]> ba(new char[kBuffer]), bb(new char[kBuffer]);
    for (int64_t at = 0; same && at < size;) {
        const auto inA = NextContent(fa, at, size), inB = NextContent(fb, at, size);
        // The nearer stretch of content, as far as it goes in both.
        const int64_t start = std::min(inA.first, inB.first);
        const int64_t end = std::min(start == inA.first ? inA.second : inB.first,
                                     start == inB.first ? inB.second : inA.first);
        for (at = start; same && at < end;) {
            const size_t n = size_t(std::min(kBuffer, end - at));
            same = ::pread(fa, ba.get(), n, off_t(at)) == ssize_t(n) && ::pread(fb, bb.get(), n, off_t(at)) == ssize_t(n) &&
                   std::memcmp(ba.get(), bb.get(), n) == 0;
            at += int64_t(n);
        }
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return same;
}

// Whether Copy holds what Original holds: the same kinds, names and bytes,
// folders compared to any depth.
inline bool SameTree(const std::string& original, const std::string& copy)
{
    struct stat so, sc;
    if (::lstat(original.c_str(), &so) != 0 || ::lstat(copy.c_str(), &sc) != 0)
        return false;
    if (S_ISDIR(so.st_mode) != S_ISDIR(sc.st_mode))
        return false;
    if (!S_ISDIR(so.st_mode))
        return so.st_size == sc.st_size && SameContent(original, copy, so.st_size);
    const std::vector<std::string> names = Names(original);
    if (names != Names(copy))
        return false;
    for (const std::string& name : names)
        if (!SameTree(original + '/' + name, copy + '/' + name))
            return false;
    return true;
}

// Removes what a folder holds, to any depth, and keeps the folder.
inline void EmptyFolder(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    for (const std::string& name : Names(path)) {
        struct stat st;
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            EmptyFolder(path + '/' + name);
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
    ::close(fd);
}

// Puts what is written to the file system holding Path on the disk.
inline void SyncFileSystemOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// Runs a program found on PATH with Arguments to its end; its standard
// output goes to Output when given (else it is dropped). Whether it ran and
// exited with 0.
inline bool RunProgram(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        ::close(pipeFds[1]);
        char buffer[65536];
        ssize_t n = 0;
        while (spawned == 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            output->append(buffer, size_t(n));
        ::close(pipeFds[0]);
    }
    if (spawned != 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace bench
