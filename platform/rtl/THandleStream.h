#pragma once
// A stream on an open file handle: reading, writing and seeking, with the
// system's reason for the last failure. The file streams open the handle;
// this closes nothing. A test can fail its reads and writes through the
// fault hook (FaultHook.h), which knows the file by FileName().

#include "platform/rtl/FileIdentity.h"
#include "platform/rtl/TStream.h"

#include <QString>
#include <cstdint>

class THandleStream : public TStream {
public:
    const QString& FileName() const { return FFileName; }
    int Handle() const { return FHandle; }
    TFileIdentity Identity() const { return FileIdentityOf(FHandle); }

    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override;
    QString LastErrorReason() const override;

    QString ClassName() const override { return QStringLiteral("THandleStream"); }

protected:
    explicit THandleStream(QString AFileName) : FFileName(std::move(AFileName)) {}

    QString FFileName;
    int FHandle = -1;
    int FLastError = 0;
};
