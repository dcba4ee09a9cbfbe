#pragma once
// The abstract byte stream: reading, writing and seeking, with the buffer
// operations that insist on the whole count.

#include "platform/rtl/TObject.h"

#include <QString>
#include <cstdint>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
public:
    // Up to Count bytes; the number done, -1 on a failure.
    virtual int32_t Read(void* Buffer, int32_t Count) = 0;
    virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
    // The new position from the beginning.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    // Exactly Count bytes, or EReadError "Stream read error" / EWriteError
    // "Stream write error" (followed by the system's reason when there is one).
    void ReadBuffer(void* Buffer, int32_t Count);
    void WriteBuffer(const void* Buffer, int32_t Count);

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t Value) { Seek(Value, TSeekOrigin::soBeginning); }
    virtual int64_t Size();

    QString ClassName() const override { return QStringLiteral("TStream"); }

    // The system's reason for the last failed Read or Write, if any.
    virtual QString LastErrorReason() const { return QString(); }

protected:
    // EReadError "Stream read error" / EWriteError "Stream write error",
    // followed by the reason when there is one.
    [[noreturn]] static void RaiseReadError(const QString& Reason);
    [[noreturn]] static void RaiseWriteError(const QString& Reason);
};
