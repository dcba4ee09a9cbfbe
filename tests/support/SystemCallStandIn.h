#pragma once
// Stand-ins for the system calls that name files, defined by the test
// program itself: the code under test calls them in place of the C
// library's, and they hand every call on unchanged until a test arms them.
// An armed stand-in first runs the test's action on the calling thread, just
// before the real call, so that a test can change the file system between
// two calls of the code under test (another program's move at the worst
// moment) without racing it, or make the call fail as a failing file system
// would. A program gets them by using this class in one of its tests.

#include <QString>

#include <functional>

enum class TSystemCall {
    Open,      // open(Name, Flags)
    OpenAt,    // openat(DirFd, Name, Flags)
    Mkdir,     // mkdir(Name)
    MkdirAt,   // mkdirat(DirFd, Name)
    Rename,    // rename(Name, Name2)
    RenameAt,  // renameat(DirFd, Name, DirFd2, Name2)
    RenameAt2, // renameat2(DirFd, Name, DirFd2, Name2, Flags)
    Unlink,    // unlink(Name)
    UnlinkAt,  // unlinkat(DirFd, Name, Flags)
    FstatAt,   // fstatat(DirFd, Name, Flags)
    Fstat,     // fstat(Fd): the file or folder open as DirFd, Name empty
    SymlinkAt, // symlinkat(target Name2, DirFd, Name): the link made is Name
    LinkAt,    // linkat(DirFd, Name, DirFd2, Name2, Flags): the new name is Name2
};

struct TSystemCallArgs {
    TSystemCall Call;
    int DirFd;        // the folder Name is relative to (AT_FDCWD for a path)
    const char* Name; // as the code passed it
    int DirFd2 = -1;
    const char* Name2 = nullptr;
    unsigned Flags = 0; // the call's O_, AT_ or RENAME_ flags

    // The names as full paths (a folder handle read back from the system),
    // in the lossless name codec, to compare with a test's paths.
    QString Path() const;
    QString Path2() const;
};

// Returns the error number to fail the call with, without making it, or 0 to
// make the real call. It runs on whatever thread makes the call, so it must
// be safe to run there; the system calls it makes itself are handed on
// unchanged.
using TSystemCallAction = std::function<int(const TSystemCallArgs& Args)>;

// Armed for the life of the object. A call already inside the action when
// the object goes keeps the action alive until it returns; what the action
// refers to must outlive the threads that may still call.
class TSystemCallStandIn {
public:
    explicit TSystemCallStandIn(TSystemCallAction Action);
    ~TSystemCallStandIn();
    TSystemCallStandIn(const TSystemCallStandIn&) = delete;
    TSystemCallStandIn& operator=(const TSystemCallStandIn&) = delete;
};
