#include "platform/rtl/TSaveFileStream.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PlaceEntry.h"
#include "platform/rtl/SysError.h"
#include "platform/rtl/SysFile.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TFolderHandle.h"
#include "platform/rtl/TemporaryName.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The most bytes a copy holds in memory where the kernel cannot copy.
constexpr int32_t BufferBytes = 0xF000;

} // namespace

TSaveFileStream::TSaveFileStream(const QString& FileName) : THandleStream(FileName)
{
    FOwnFolder = TFolderHandle::Open(ExtractFileDir(FileName), true);
    if (!FOwnFolder.IsOpen())
        Fail(errno);
    const QString name = ExtractFileName(FileName);
    if (name.isEmpty())
        Fail(ENOENT);
    if (!FileNameToBytes(name, FName))
        Fail(errno);
    FDirFd = FOwnFolder.Fd();
    Create();
}

TSaveFileStream::TSaveFileStream(const TFolderHandle& Folder, const QByteArray& Name, const QString& FileName)
    : THandleStream(FileName), FDirFd(Folder.Fd()), FName(Name)
{
    Create();
}

TSaveFileStream::~TSaveFileStream()
{
    if (FHandle >= 0)
        close(FHandle);
    if (!FTempName.isEmpty())
        unlinkat(FDirFd, FTempName.constData(), 0);
}

void TSaveFileStream::Fail(int ErrorCode) const { Fail(SysErrorMessage(ErrorCode)); }

void TSaveFileStream::Fail(const QString& Reason) const
{
    throw EFCreateError(Format(u"Cannot create file \"%s\". %s"_qs, {FFileName, Reason}));
}

void TSaveFileStream::Create()
{
    AcceptTarget();
    FTempName = MakeUnderFreeName(HiddenNamePrefix(FName), [this](const QByteArray& Temp) {
        FHandle = openat(FDirFd, Temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return FHandle >= 0;
    });
    if (FTempName.isEmpty())
        Fail(errno);
}

void TSaveFileStream::AcceptTarget()
{
    // What is there now decides whether it may be replaced.
    struct stat st {};
    if (fstatat(FDirFd, FName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            Fail(errno);
        FTarget = {};
        return;
    }
    struct stat target {};
    if (S_ISDIR(st.st_mode) ||
        (S_ISLNK(st.st_mode) && fstatat(FDirFd, FName.constData(), &target, 0) == 0 && S_ISDIR(target.st_mode)))
        Fail(EISDIR);
    if (S_ISREG(st.st_mode)) {
        if (faccessat(FDirFd, FName.constData(), W_OK, AT_EACCESS) != 0)
            Fail(errno);
        if (!OpenStreamsAllowWriting(uint64_t(st.st_dev), uint64_t(st.st_ino)))
            Fail(QStringLiteral("The file is in use by another open that does not share it"));
    } else if (!S_ISLNK(st.st_mode)) {
        Fail(QStringLiteral("Not a regular file"));
    }
    FTarget = FileIdentityOf(st);
}

int32_t TSaveFileStream::CopyFrom(TFileStream& Source, int32_t Count)
{
    if (const int err = InjectedFault(TFaultPoint::FileRead, Source.FileName()))
        RaiseReadError(SysErrorMessage(err));
    if (const int err = InjectedFault(TFaultPoint::FileWrite, FFileName))
        RaiseWriteError(SysErrorMessage(err));
    if (!FCopyStarted) {
        FCopyStarted = true;
        // A file that takes as much room as its length holds no hole: it
        // is copied without asking.
        FHoles = Source.MayHaveHoles() && InjectedFault(TFaultPoint::FindHoles, Source.FileName()) == 0;
        if (FHoles && (FRead = Source.Position()) < 0)
            RaiseReadError(Source.LastErrorReason());
        FExtentEnd = FRead;
    }
    int32_t done = 0;
    while (done < Count && !FSourceEnded) {
        if (FHoles && FRead == FExtentEnd && !FindExtent(Source))
            break;
        const int32_t wanted = FHoles ? int32_t(std::min<int64_t>(Count - done, FExtentEnd - FRead)) : Count - done;
        if (FInHole) {
            FRead += wanted;
            done += wanted;
            if (FRead == FExtentEnd)
                EndHole();
            continue;
        }
        const int32_t n = CopyData(Source, wanted);
        FRead += n;
        done += n;
        FSourceEnded = n < wanted;
    }
    return done;
}

// Learns what lies at FRead: content up to the next hole, or a hole up to
// the next content or the end. False at the source's end.
bool TSaveFileStream::FindExtent(TFileStream& Source)
{
    const int fd = Source.Handle();
    FExtentStart = FRead;
    FInHole = false;
    // Finding the next content moves the source there.
    const off_t data = lseek(fd, off_t(FRead), SEEK_DATA);
    if (data < 0) {
        struct stat st {};
        if (errno != ENXIO || fstat(fd, &st) != 0) {
            // The file system does not tell: all that is left is content.
            FHoles = false;
            if (lseek(fd, off_t(FRead), SEEK_SET) < 0)
                RaiseReadError(SysErrorMessage(errno));
            return true;
        }
        // No content after FRead: a hole up to the end, or the end.
        FSourceEnded = st.st_size <= FRead;
        FInHole = FHoleToEnd = !FSourceEnded;
        FExtentEnd = std::max<int64_t>(FRead, st.st_size);
        return !FSourceEnded;
    }
    if (data > FRead) {
        FInHole = true;
        FHoleToEnd = false;
        FExtentEnd = data;
        return true;
    }
    const off_t hole = lseek(fd, off_t(FRead), SEEK_HOLE);
    if (lseek(fd, off_t(FRead), SEEK_SET) < 0)
        RaiseReadError(SysErrorMessage(errno));
    // Without word of its end, the content runs to the end of the file.
    FExtentEnd = hole > FRead ? int64_t(hole) : INT64_MAX;
    return true;
}

// Past a hole of the source: the target's length covers it, which the file
// system leaves unwritten.
void TSaveFileStream::EndHole()
{
    FInHole = false;
    const off_t end = lseek(FHandle, off_t(FExtentEnd - FExtentStart), SEEK_CUR);
    if (end < 0 || (FHoleToEnd && ftruncate(FHandle, end) != 0))
        RaiseWriteError(SysErrorMessage(errno));
}

int32_t TSaveFileStream::CopyData(TFileStream& Source, int32_t Count)
{
    int32_t done = 0;
    while (FKernelCopy && done < Count) {
        const ssize_t n = copy_file_range(Source.Handle(), nullptr, FHandle, nullptr, size_t(Count - done), 0);
        if (n == 0)
            return done;
        if (n > 0) {
            done += int32_t(n);
        } else if (errno != EINTR) {
            // Nothing was moved: reading and writing through the buffer
            // tells a read failure from a write failure, and serves the file
            // systems that cannot copy in the kernel.
            FKernelCopy = false;
        }
    }
    return done + CopyThroughBuffer(Source, Count - done);
}

int32_t TSaveFileStream::CopyThroughBuffer(TFileStream& Source, int32_t Count)
{
    if (Count <= 0)
        return 0;
    // However many bytes are asked for, they go through one small buffer.
    if (FBuffer.size() < size_t(std::min(Count, BufferBytes)))
        FBuffer.resize(size_t(std::min(Count, BufferBytes)));
    int32_t done = 0;
    while (done < Count) {
        const int32_t n = Source.Read(FBuffer.data(), std::min<int32_t>(Count - done, int32_t(FBuffer.size())));
        if (n < 0)
            RaiseReadError(Source.LastErrorReason());
        if (n == 0)
            break;
        WriteBuffer(FBuffer.data(), n);
        done += n;
    }
    return done;
}

void TSaveFileStream::Flush(int Fd)
{
    int err = InjectedFault(TFaultPoint::FileFlush, FFileName);
    if (err == 0 && fdatasync(Fd) != 0)
        err = errno;
    if (err != 0)
        Fail(err);
    FFlushed = true;
}

bool TSaveFileStream::Commit(uint32_t Mode)
{
    if (FTempName.isEmpty())
        Fail(EBADF);
    // A Commit after the name was found taken finds the file closed.
    if (FHandle >= 0) {
        // A file system that keeps no permission bits of its own (FAT,
        // exFAT, a share without them) refuses to change them: the copy
        // still goes in place, with the bits it gives every file there, as
        // a copied folder does.
        int err = InjectedFault(TFaultPoint::ModeChange, FFileName);
        if (err == 0 && fchmod(FHandle, mode_t(Mode)) != 0)
            err = errno;
        if (err != 0 && err != EPERM && err != EOPNOTSUPP)
            Fail(err);
        // An existing file is only replaced by bytes that are on the disk.
        if (FTarget.Size >= 0)
            Flush(FHandle);
        const int closed = close(FHandle);
        FHandle = -1;
        if (closed != 0)
            Fail(errno);
    } else if (FTarget.Size >= 0 && !FFlushed) {
        // The name was free at the first try and holds a file now, which
        // the copy is to replace.
        const int fd = openat(FDirFd, FTempName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            Fail(errno);
        try {
            Flush(fd);
        } catch (...) {
            close(fd);
            throw;
        }
        close(fd);
    }
    switch (PlaceEntry(FDirFd, FTempName, FName, FTarget, FFileName)) {
    case TPlacement::Placed:
        break;
    case TPlacement::NameHolds:
        return false;
    case TPlacement::Failed:
        Fail(errno);
    case TPlacement::KeptAside: {
        // The temporary name holds another program's file now: it stays.
        const int err = errno;
        RaiseKeptAside(FFileName, std::exchange(FTempName, QByteArray()), err);
    }
    }
    FTempName.clear();
    return true;
}
