/*
 * Shadows the C library's calls that name files by defining them with C linkage in the test
 * program. Each wrapper finds the next definition through dlsym(RTLD_NEXT) on first use. It then
 * asks Consult whether the armed action fails the call, and otherwise hands its arguments on
 * unchanged. The action sits in an atomic shared pointer that TSystemCallStandIn sets when made
 * and clears when it goes. A thread-local flag lets the action's own calls through.
 */
#include "SystemCallStandIn.h"

#include "platform/rtl/FileName.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <memory>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<std::shared_ptr<const TSystemCallAction>> ArmedAction;
thread_local bool InsideAction = false;

// The error to fail the call with, or 0, as the armed action decides.
int Consult(const TSystemCallArgs& Args)
{
    // The action's own system calls land back in these wrappers; without this check they would run
    // the action again and recurse.
    if (InsideAction)
        return 0;
    const auto action = ArmedAction.load();
    if (!action)
        return 0;
    struct TInside {
        TInside() { InsideAction = true; }
        ~TInside() { InsideAction = false; }
    } inside;
    return (*action)(Args);
}

template <typename F> F RealCall(const char* Name)
{
    // RTLD_NEXT skips this program's definition and finds the next one in lookup order, the C
    // library's. Each wrapper keeps the result in a function-local static, so the lookup runs
    // once, on its first call.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, Name));
}

// Fails the call as the system does when the action asks for an error.
#define TESSARAL_CONSULT(...)                                                                      \
    if (const int error = Consult(TSystemCallArgs{__VA_ARGS__})) {                                  \
        errno = error;                                                                             \
        return -1;                                                                                 \
    }

// The mode an open passes only when it may make a file.
mode_t ModeArgument(int Flags, va_list Args)
{
    // Reading the variadic argument when the caller passed none would be undefined, so it is read
    // only under O_CREAT or O_TMPFILE.
    return (Flags & (O_CREAT | O_TMPFILE)) ? va_arg(Args, mode_t) : 0;
}

QString FullPath(int DirFd, const char* Name)
{
    if (!Name)
        return {};
    const QString name = FileNameFromBytes(QByteArrayView(Name));
    if (Name[0] == '/')
        return name;
    QByteArray folder(4096, '\0');
    // A relative name is joined to the folder the link names: the working folder for AT_FDCWD, or
    // else whatever is open as DirFd. With DirFd -1, as symlinkat's target has, readlink fails and
    // the name comes back as given.
    const QByteArray link =
        DirFd == AT_FDCWD ? QByteArray("/proc/self/cwd") : "/proc/self/fd/" + QByteArray::number(DirFd);
    const ssize_t length = readlink(link.constData(), folder.data(), folder.size());
    if (length < 0)
        return name;
    // readlink adds no terminator, so the buffer is cut to the length it returned. Example: DirFd
    // open on /tmp/a with Name b/c gives /tmp/a/b/c.
    folder.truncate(length);
    const QString base = FileNameFromBytes(folder);
    // An empty name, as fstat passes, stands for what DirFd itself has open.
    if (!*Name)
        return base;
    // The root folder already ends in a slash, so / and x give /x.
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

} // namespace

QString TSystemCallArgs::Path() const { return FullPath(DirFd, Name); }
QString TSystemCallArgs::Path2() const { return FullPath(DirFd2, Name2); }

TSystemCallStandIn::TSystemCallStandIn(TSystemCallAction Action)
{
    ArmedAction.store(std::make_shared<const TSystemCallAction>(std::move(Action)));
}

TSystemCallStandIn::~TSystemCallStandIn() { ArmedAction.store(nullptr); }

extern "C" {

int open(const char* Name, int Flags, ...)
{
    static const auto real = RealCall<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, Flags);
    // The mode is taken before the possible early return so that va_end always runs. It is handed
    // on even when it is zero.
    const mode_t mode = ModeArgument(Flags, args);
    va_end(args);
    TESSARAL_CONSULT(TSystemCall::Open, AT_FDCWD, Name, -1, nullptr, unsigned(Flags))
    return real(Name, Flags, mode);
}

int openat(int DirFd, const char* Name, int Flags, ...)
{
    static const auto real = RealCall<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, Flags);
    const mode_t mode = ModeArgument(Flags, args);
    va_end(args);
    TESSARAL_CONSULT(TSystemCall::OpenAt, DirFd, Name, -1, nullptr, unsigned(Flags))
    return real(DirFd, Name, Flags, mode);
}

int mkdir(const char* Name, mode_t Mode) noexcept
{
    static const auto real = RealCall<decltype(&mkdir)>("mkdir");
    TESSARAL_CONSULT(TSystemCall::Mkdir, AT_FDCWD, Name)
    return real(Name, Mode);
}

int mkdirat(int DirFd, const char* Name, mode_t Mode) noexcept
{
    static const auto real = RealCall<decltype(&mkdirat)>("mkdirat");
    TESSARAL_CONSULT(TSystemCall::MkdirAt, DirFd, Name)
    return real(DirFd, Name, Mode);
}

int rename(const char* Name, const char* Name2) noexcept
{
    static const auto real = RealCall<decltype(&rename)>("rename");
    TESSARAL_CONSULT(TSystemCall::Rename, AT_FDCWD, Name, AT_FDCWD, Name2)
    return real(Name, Name2);
}

int renameat(int DirFd, const char* Name, int DirFd2, const char* Name2) noexcept
{
    static const auto real = RealCall<decltype(&renameat)>("renameat");
    TESSARAL_CONSULT(TSystemCall::RenameAt, DirFd, Name, DirFd2, Name2)
    return real(DirFd, Name, DirFd2, Name2);
}

int renameat2(int DirFd, const char* Name, int DirFd2, const char* Name2, unsigned Flags) noexcept
{
    static const auto real = RealCall<decltype(&renameat2)>("renameat2");
    TESSARAL_CONSULT(TSystemCall::RenameAt2, DirFd, Name, DirFd2, Name2, Flags)
    return real(DirFd, Name, DirFd2, Name2, Flags);
}

int unlink(const char* Name) noexcept
{
    static const auto real = RealCall<decltype(&unlink)>("unlink");
    TESSARAL_CONSULT(TSystemCall::Unlink, AT_FDCWD, Name)
    return real(Name);
}

int unlinkat(int DirFd, const char* Name, int Flags) noexcept
{
    static const auto real = RealCall<decltype(&unlinkat)>("unlinkat");
    TESSARAL_CONSULT(TSystemCall::UnlinkAt, DirFd, Name, -1, nullptr, unsigned(Flags))
    return real(DirFd, Name, Flags);
}

int fstatat(int DirFd, const char* Name, struct stat* Buffer, int Flags) noexcept
{
    static const auto real = RealCall<decltype(&fstatat)>("fstatat");
    TESSARAL_CONSULT(TSystemCall::FstatAt, DirFd, Name, -1, nullptr, unsigned(Flags))
    return real(DirFd, Name, Buffer, Flags);
}

int fstat(int Fd, struct stat* Buffer) noexcept
{
    static const auto real = RealCall<decltype(&fstat)>("fstat");
    // fstat has no name, so its descriptor goes in as DirFd with an empty name, and Path() reads
    // back what it has open.
    TESSARAL_CONSULT(TSystemCall::Fstat, Fd, "")
    return real(Fd, Buffer);
}

int symlinkat(const char* Target, int DirFd, const char* Name) noexcept
{
    static const auto real = RealCall<decltype(&symlinkat)>("symlinkat");
    // The target goes in as Name2 with DirFd2 -1, since the link stores it as text and does not
    // resolve it against a folder.
    TESSARAL_CONSULT(TSystemCall::SymlinkAt, DirFd, Name, -1, Target)
    return real(Target, DirFd, Name);
}

int linkat(int DirFd, const char* Name, int DirFd2, const char* Name2, int Flags) noexcept
{
    static const auto real = RealCall<decltype(&linkat)>("linkat");
    TESSARAL_CONSULT(TSystemCall::LinkAt, DirFd, Name, DirFd2, Name2, unsigned(Flags))
    return real(DirFd, Name, DirFd2, Name2, Flags);
}

} // extern "C"
