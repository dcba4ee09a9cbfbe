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

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The next stretch of a file from its position: Length bytes of content,
// or of a hole (read back as zeros). Without word of holes from the file
// system, all is content.
struct TSpan {
    bool Hole;
    int64_t Length;
};

TSpan NextSpan(int Fd, int64_t Count, bool& Holes)
{
    const off_t at = lseek(Fd, 0, SEEK_CUR);
    if (!Holes || at < 0)
        return {false, Count};
    off_t data = lseek(Fd, at, SEEK_DATA);
    if (data < 0) {
        struct stat st {};
        if (errno != ENXIO || fstat(Fd, &st) != 0) {
            Holes = false;
            lseek(Fd, at, SEEK_SET);
            return {false, Count};
        }
        // No content after the position: a hole up to the end.
        data = std::max(at, st.st_size);
    }
    if (data > at) {
        lseek(Fd, at, SEEK_SET);
        return {true, std::min<int64_t>(Count, data - at)};
    }
    const off_t hole = lseek(Fd, at, SEEK_HOLE);
    lseek(Fd, at, SEEK_SET);
    return {false, hole > at ? std::min<int64_t>(Count, hole - at) : Count};
}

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
    for (int tries = 0; FHandle < 0; ++tries) {
        FTempName = TemporaryName(FName);
        FHandle = openat(FDirFd, FTempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (FHandle < 0) {
            const int err = errno;
            FTempName.clear();
            if (err != EEXIST || tries == MaxTemporaryTries)
                Fail(err);
        }
    }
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
    if (FHoles && InjectedFault(TFaultPoint::FindHoles, Source.FileName()) != 0)
        FHoles = false;
    int32_t done = 0;
    while (done < Count) {
        const TSpan span = NextSpan(Source.Handle(), Count - done, FHoles);
        if (span.Hole) {
            SkipHole(Source, span.Length);
            done += int32_t(span.Length);
            continue;
        }
        const int32_t n = CopyData(Source, int32_t(span.Length));
        done += n;
        if (n < span.Length)
            break;
    }
    return done;
}

void TSaveFileStream::SkipHole(TFileStream& Source, int64_t Length)
{
    if (lseek(Source.Handle(), off_t(Length), SEEK_CUR) < 0)
        RaiseReadError(SysErrorMessage(errno));
    // The target's length covers the hole, which the file system leaves
    // unwritten.
    const off_t end = lseek(FHandle, off_t(Length), SEEK_CUR);
    if (end < 0 || ftruncate(FHandle, end) != 0)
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
    if (FBuffer.size() < size_t(Count))
        FBuffer.resize(size_t(Count));
    int32_t done = 0;
    while (done < Count) {
        const int32_t n = Source.Read(FBuffer.data(), Count - done);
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
    }
    FTempName.clear();
    return true;
}
