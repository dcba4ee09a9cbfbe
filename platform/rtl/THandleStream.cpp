/*
 * Implements the stream calls as loops over the system's read and write, retrying interrupted
 * calls and keeping errno in FLastError for LastErrorReason; an injected fault for the file fails
 * a read or write before any byte moves.
 */
#include "platform/rtl/THandleStream.h"

#include "platform/rtl/FaultHook.h"
#include "platform/rtl/SysError.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int32_t THandleStream::Read(void* Buffer, int32_t Count)
{
    FLastError = InjectedFault(TFaultPoint::FileRead, FFileName);
    if (FLastError)
        return -1;
    // Loops because one read may return fewer bytes than asked; it stops early only at end of file
    // (n == 0).
    int32_t done = 0;
    while (done < Count) {
        const ssize_t n = ::read(FHandle, static_cast<char*>(Buffer) + done, size_t(Count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FLastError = errno;
            // Bytes already moved are reported, not lost: with Count 100, 60 read and then a
            // failure, it returns 60 and FLastError keeps the cause.
            return done > 0 ? done : -1;
        }
        if (n == 0)
            break;
        done += int32_t(n);
    }
    return done;
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count)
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

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET : Origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(FHandle, off_t(Offset), whence);
    // Success clears FLastError.
    FLastError = position < 0 ? errno : 0;
    return int64_t(position);
}

int64_t THandleStream::Size()
{
    struct stat st {};
    return fstat(FHandle, &st) == 0 ? int64_t(st.st_size) : -1;
}

QString THandleStream::LastErrorReason() const { return FLastError ? SysErrorMessage(FLastError) : QString(); }
