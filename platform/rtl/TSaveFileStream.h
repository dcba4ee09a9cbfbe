#pragma once
// A new file for a target that must never be seen half written: the bytes
// go into a hidden temporary file beside the target (".name.XXXXXX",
// created exclusively), and only Commit puts it in place of the target, in
// one rename, once every byte is written and the file closed without
// error. A stream that goes without Commit removes its temporary file, so a
// stop, a failure or a closing window leaves an existing target as it was.
//
// Like a file stream created over a target, it refuses a target that is a
// folder (or a link to one), that is not a regular file, that has no write
// permission, or that a file stream of this process holds open without
// sharing (a copy's own source). A symbolic link under the target's name is
// replaced itself, never written through.

#include "platform/rtl/TFolderHandle.h"
#include "platform/rtl/THandleStream.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TFileStream;

class TSaveFileStream : public THandleStream {
public:
    // Raise EFCreateError "Cannot create file "<target>". <reason>".
    explicit TSaveFileStream(const QString& FileName);
    // The target Name inside an open folder, which must outlive the stream;
    // FileName is its path, for messages.
    TSaveFileStream(const TFolderHandle& Folder, const QByteArray& Name, const QString& FileName);
    ~TSaveFileStream() override;

    // FileName() is the target's path; the stream is for writing only.

    // Appends Count bytes read from Source's position, fewer only when
    // Source ends first; returns the number appended (0 at Source's end).
    // The kernel moves them where the file systems allow it. Raises
    // EReadError or EWriteError as ReadBuffer and WriteBuffer do.
    int32_t CopyFrom(TFileStream& Source, int32_t Count);

    // Gives the file the permission bits Mode, closes it and renames it over
    // the target. Raises EFCreateError as the constructor does; the
    // temporary file is then removed.
    void Commit(uint32_t Mode);

    QString ClassName() const override { return QStringLiteral("TSaveFileStream"); }

private:
    void Create();
    [[noreturn]] void Fail(int ErrorCode) const;
    [[noreturn]] void Fail(const QString& Reason) const;
    int32_t CopyThroughBuffer(TFileStream& Source, int32_t Count);

    TFolderHandle FOwnFolder; // opened by the stream itself
    int FDirFd = -1;
    QByteArray FName;
    QByteArray FTempName;
    bool FReplacing = false;
    bool FKernelCopy = true;
    std::vector<char> FBuffer;
};
