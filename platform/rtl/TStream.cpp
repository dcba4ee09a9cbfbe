/*
 * Builds the whole-count operations and Size on the abstract Read, Write and Seek. A transfer
 * shorter than asked becomes an exception that carries LastErrorReason, and the size is found by
 * seeking.
 */
#include "platform/rtl/TStream.h"

#include "platform/rtl/Exception.h"

namespace {

QString withReason(const QString& message, const QString& reason)
{
    return reason.isEmpty() ? message : message + u". "_qs + reason;
}

} // namespace

void TStream::RaiseReadError(const QString& Reason)
{
    throw EReadError(withReason(QStringLiteral("Stream read error"), Reason));
}

void TStream::RaiseWriteError(const QString& Reason)
{
    throw EWriteError(withReason(QStringLiteral("Stream write error"), Reason));
}

void TStream::ReadBuffer(void* Buffer, int32_t Count)
{
    // A zero count never calls Read, so it can never raise.
    if (Count != 0 && Read(Buffer, Count) != Count)
        RaiseReadError(LastErrorReason());
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count)
{
    if (Count != 0 && Write(Buffer, Count) != Count)
        RaiseWriteError(LastErrorReason());
}

int64_t TStream::Size()
{
    // Seeks to the end and then back to the saved position, so the caller's position is unchanged.
    const int64_t position = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}
