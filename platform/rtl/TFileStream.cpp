/*
 * Opens regular files as streams and keeps share modes between the streams of this process. Each
 * successful open records the file's device, inode, access and denied access in openFiles under
 * openFilesMutex. A later open of the same file is refused if either side denies the other's
 * access. The destructor removes the stream's record. With fmCreate, the file is truncated only
 * after its record is in place, so a refused open leaves the file's contents as they were.
 */
#include "platform/rtl/TFileStream.h"

#include "platform/rtl/Exception.h"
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
    // The share mode sits in bits 4 to 7. fmShareCompat and fmShareDenyNone deny nothing.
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
    // fmCreate fills the whole high byte and always reads and writes.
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
        // The conflict is checked both ways. Example: a stream open with fmOpenRead |
        // fmShareDenyWrite makes a later fmCreate fail, because the new open needs write access.
        if ((other.Denied & open.Access) || (open.Denied & other.Access))
            return false;
    }
    openFiles.push_back(open);
    return true;
}

void unregisterOpen(const TFileStream* owner)
{
    std::lock_guard lock(openFilesMutex);
    // Removes only the records this stream added, matched by its address.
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

TFileStream::TFileStream(const QString& AFileName, uint16_t Mode) : THandleStream(AFileName)
{
    Open(AT_FDCWD, nullptr, Mode);
}

TFileStream::TFileStream(const TFolderHandle& Folder, const QByteArray& Name, const QString& AFileName, uint16_t Mode)
    : THandleStream(AFileName)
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
    // Without O_NONBLOCK, opening a FIFO with no other end would wait; the flag is cleared again
    // once the file is known to be regular.
    int flags = O_CLOEXEC | O_NONBLOCK; // a FIFO must not block the open
    flags |= access == (kRead | kWrite) ? O_RDWR : access == kWrite ? O_WRONLY : O_RDONLY;
    if (create)
        flags |= O_CREAT; // emptied only once the open is known to be allowed

    QByteArray path;
    if (Name)
        path = *Name;
    else if (!FileNameToBytes(AFileName, path))
        fail(SysErrorMessage(errno));
    // Name is opened relative to DirFd. With AT_FDCWD it is the byte form of the path, relative to
    // the working directory.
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
    // The status flags are those of the open: no need to read them back.
    fcntl(FHandle, F_SETFL, flags & ~O_NONBLOCK);

    // On refusal nothing was registered, so fail only closes the handle.
    if (!registerOpen({st.st_dev, st.st_ino, access, deniedBy(Mode), this}))
        fail(QStringLiteral("The file is in use by another open that does not share it"));
    // The record already exists at this point, so a failure here must remove it before fail
    // raises.
    if (create && (ftruncate(FHandle, 0) != 0 || fstat(FHandle, &st) != 0)) {
        const int err = errno;
        unregisterOpen(this);
        fail(SysErrorMessage(err));
    }
    FOpened = FileIdentityOf(st);
    // st_blocks counts 512-byte units. Example: a length of 1048576 with 8 blocks (4096 bytes) may
    // hold holes.
    FMayHaveHoles = int64_t(st.st_blocks) * 512 < int64_t(st.st_size);
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0) {
        // The record is removed before the descriptor closes.
        unregisterOpen(this);
        ::close(FHandle);
    }
}
