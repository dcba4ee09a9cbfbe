#include "platform/rtl/TFileStream.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysError.h"
#include "platform/rtl/SysFile.h"
#include "platform/rtl/TFolderHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

enum Access { kRead = 1, kWrite = 2 };

struct OpenFile {
    dev_t Device;
    ino_t Inode;
    int Access;
    int Denied;
    const TFileStream* Owner;
};

std::mutex openFilesMutex;
std::vector<OpenFile> openFiles;

int deniedBy(uint16_t mode)
{
    switch (mode & 0x00F0) {
    case fmShareExclusive:
        return kRead | kWrite;
    case fmShareDenyWrite:
        return kWrite;
    case fmShareDenyRead:
        return kRead;
    default:
        return 0;
    }
}

int accessOf(uint16_t mode)
{
    if ((mode & 0xFF00) == fmCreate)
        return kRead | kWrite;
    switch (mode & 0x000F) {
    case fmOpenWrite:
        return kWrite;
    case fmOpenReadWrite:
        return kRead | kWrite;
    default:
        return kRead;
    }
}

// Registers an open unless it conflicts with another open of the same file.
bool registerOpen(const OpenFile& open)
{
    std::lock_guard lock(openFilesMutex);
    for (const OpenFile& other : openFiles) {
        if (other.Device != open.Device || other.Inode != open.Inode)
            continue;
        if ((other.Denied & open.Access) || (open.Denied & other.Access))
            return false;
    }
    openFiles.push_back(open);
    return true;
}

void unregisterOpen(const TFileStream* owner)
{
    std::lock_guard lock(openFilesMutex);
    std::erase_if(openFiles, [owner](const OpenFile& f) { return f.Owner == owner; });
}

} // namespace

bool OpenStreamsAllowWriting(uint64_t Device, uint64_t Inode)
{
    std::lock_guard lock(openFilesMutex);
    for (const OpenFile& other : openFiles)
        if (uint64_t(other.Device) == Device && uint64_t(other.Inode) == Inode && (other.Denied & kWrite))
            return false;
    return true;
}

TFileStream::TFileStream(const QString& AFileName, uint16_t Mode) : FFileName(AFileName)
{
    Open(AT_FDCWD, nullptr, Mode);
}

TFileStream::TFileStream(const TFolderHandle& Folder, const QByteArray& Name, const QString& AFileName, uint16_t Mode)
    : FFileName(AFileName)
{
    Open(Folder.Fd(), &Name, Mode);
}

// Opens Name inside DirFd, or the file FFileName names when Name is absent.
void TFileStream::Open(int DirFd, const QByteArray* Name, uint16_t Mode)
{
    const QString& AFileName = FFileName;
    const bool create = (Mode & 0xFF00) == fmCreate;
    const auto fail = [&](const QString& reason) {
        if (FHandle >= 0)
            ::close(FHandle);
        FHandle = -1;
        if (create)
            throw EFCreateError(Format(u"Cannot create file \"%s\". %s"_qs, {AFileName, reason}));
        throw EFOpenError(Format(u"Cannot open file \"%s\". %s"_qs, {AFileName, reason}));
    };

    const int access = accessOf(Mode);
    int flags = O_CLOEXEC | O_NONBLOCK; // a FIFO must not block the open
    flags |= access == (kRead | kWrite) ? O_RDWR : access == kWrite ? O_WRONLY : O_RDONLY;
    if (create)
        flags |= O_CREAT; // emptied only once the open is known to be allowed

    QByteArray path;
    if (Name)
        path = *Name;
    else if (!FileNameToBytes(AFileName, path))
        fail(SysErrorMessage(errno));
    FHandle = ::openat(DirFd, path.constData(), flags, 0666);
    if (FHandle < 0)
        fail(SysErrorMessage(errno));

    struct stat st {};
    if (fstat(FHandle, &st) != 0)
        fail(SysErrorMessage(errno));
    if (S_ISDIR(st.st_mode))
        fail(SysErrorMessage(EISDIR));
    if (!S_ISREG(st.st_mode))
        fail(QStringLiteral("Not a regular file"));
    fcntl(FHandle, F_SETFL, fcntl(FHandle, F_GETFL) & ~O_NONBLOCK);

    if (!registerOpen({st.st_dev, st.st_ino, access, deniedBy(Mode), this}))
        fail(QStringLiteral("The file is in use by another open that does not share it"));
    if (create && ftruncate(FHandle, 0) != 0) {
        const int err = errno;
        unregisterOpen(this);
        fail(SysErrorMessage(err));
    }
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0) {
        unregisterOpen(this);
        ::close(FHandle);
    }
}

int32_t TFileStream::Read(void* Buffer, int32_t Count)
{
    FLastError = InjectedFault(TFaultPoint::FileRead, FFileName);
    if (FLastError)
        return -1;
    int32_t done = 0;
    while (done < Count) {
        const ssize_t n = ::read(FHandle, static_cast<char*>(Buffer) + done, size_t(Count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FLastError = errno;
            return done > 0 ? done : -1;
        }
        if (n == 0)
            break;
        done += int32_t(n);
    }
    return done;
}

int32_t TFileStream::Write(const void* Buffer, int32_t Count)
{
    FLastError = InjectedFault(TFaultPoint::FileWrite, FFileName);
    if (FLastError)
        return -1;
    int32_t done = 0;
    while (done < Count) {
        const ssize_t n = ::write(FHandle, static_cast<const char*>(Buffer) + done, size_t(Count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FLastError = errno;
            return done > 0 ? done : -1;
        }
        done += int32_t(n);
    }
    return done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET : Origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(FHandle, off_t(Offset), whence);
    FLastError = position < 0 ? errno : 0;
    return int64_t(position);
}

int64_t TFileStream::Size()
{
    struct stat st {};
    return fstat(FHandle, &st) == 0 ? int64_t(st.st_size) : -1;
}

QString TFileStream::LastErrorReason() const { return FLastError ? SysErrorMessage(FLastError) : QString(); }
