#pragma once
// A stream on a file. Share modes hold between the file streams of this
// process: an open that the share mode of an open stream on the same file
// (the same inode, under whatever name) denies fails, and an open whose own
// share mode denies an open stream's access fails too. So a copy target that
// is its own source, opened without sharing, is refused before it is
// truncated. Only regular files (links followed) are opened.

#include "platform/rtl/FileIdentity.h"
#include "platform/rtl/THandleStream.h"

#include <QString>
#include <cstdint>

constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

class TFolderHandle;

class TFileStream : public THandleStream {
public:
    // Mode is fmCreate (create, or empty an existing file; read and write) or
    // one of fmOpenRead, fmOpenWrite, fmOpenReadWrite, each combined with a
    // share mode. Raises EFCreateError "Cannot create file "<name>". <reason>"
    // or EFOpenError "Cannot open file "<name>". <reason>".
    TFileStream(const QString& AFileName, uint16_t Mode);
    // The file Name inside an open folder; AFileName is its path, for
    // messages.
    TFileStream(const TFolderHandle& Folder, const QByteArray& Name, const QString& AFileName, uint16_t Mode);
    ~TFileStream() override;

    // The file as it was when the stream opened it.
    const TFileIdentity& Opened() const { return FOpened; }
    // Whether the file took less room on the disk than its length when the
    // stream opened it: only such a file can hold holes.
    bool MayHaveHoles() const { return FMayHaveHoles; }

    QString ClassName() const override { return QStringLiteral("TFileStream"); }

private:
    void Open(int DirFd, const QByteArray* Name, uint16_t Mode);

    TFileIdentity FOpened;
    bool FMayHaveHoles = false;
};
