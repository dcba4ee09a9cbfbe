#include "platform/rtl/TSaveFileStream.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysError.h"
#include "platform/rtl/SysFile.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TFolderHandle.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int SuffixLength = 6;
constexpr int MaxTries = 100;

// ".name.XXXXXX", the name cut short where the whole would not fit.
QByteArray temporaryName(const QByteArray& name)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    QByteArray temp = '.' + name.left(NAME_MAX - SuffixLength - 2) + '.';
    for (int i = 0; i < SuffixLength; ++i)
        temp += letters[random() % (sizeof letters - 1)];
    return temp;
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
    // What is there now decides whether it may be replaced.
    struct stat st {};
    if (fstatat(FDirFd, FName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        struct stat target {};
        if (S_ISDIR(st.st_mode) ||
            (S_ISLNK(st.st_mode) && fstatat(FDirFd, FName.constData(), &target, 0) == 0 && S_ISDIR(target.st_mode)))
            Fail(EISDIR);
        if (S_ISREG(st.st_mode)) {
            if (faccessat(FDirFd, FName.constData(), W_OK, AT_EACCESS) != 0)
                Fail(errno);
            if (!OpenStreamsAllowWriting(uint64_t(st.st_dev), uint64_t(st.st_ino)))
                Fail(QStringLiteral("The file is in use by another open that does not share it"));
            FReplacing = true;
        } else if (!S_ISLNK(st.st_mode)) {
            Fail(QStringLiteral("Not a regular file"));
        }
    } else if (errno != ENOENT) {
        Fail(errno);
    }

    for (int tries = 0; FHandle < 0; ++tries) {
        FTempName = temporaryName(FName);
        FHandle = openat(FDirFd, FTempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (FHandle < 0) {
            const int err = errno;
            FTempName.clear();
            if (err != EEXIST || tries == MaxTries)
                Fail(err);
        }
    }
}

int32_t TSaveFileStream::CopyFrom(TFileStream& Source, int32_t Count)
{
    if (const int err = InjectedFault(TFaultPoint::FileRead, Source.FileName()))
        RaiseReadError(SysErrorMessage(err));
    if (const int err = InjectedFault(TFaultPoint::FileWrite, FFileName))
        RaiseWriteError(SysErrorMessage(err));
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

void TSaveFileStream::Commit(uint32_t Mode)
{
    if (FHandle < 0)
        Fail(EBADF);
    if (fchmod(FHandle, mode_t(Mode)) != 0)
        Fail(errno);
    // An existing file is only replaced by bytes that are on the disk.
    if (FReplacing && fdatasync(FHandle) != 0)
        Fail(errno);
    const int closed = close(FHandle);
    FHandle = -1;
    if (closed != 0)
        Fail(errno);
    if (renameat(FDirFd, FTempName.constData(), FDirFd, FName.constData()) != 0)
        Fail(errno);
    FTempName.clear();
}
