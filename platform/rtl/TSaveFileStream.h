#pragma once
// A new file for a target that must never be seen half written: the bytes
// go into a hidden temporary file beside the target (".name.XXXXXX",
// created exclusively), and only Commit puts it in place of the target once
// every byte is written and the file closed without error. A stream that
// goes without Commit removes its temporary file, so a stop, a failure or a
// closing window leaves an existing target as it was.
//
// Another program may take the target's name meanwhile. Commit puts the
// file only where the name still holds what the stream was made for:
// nothing (the name is taken only while it is free) or the very file it
// replaces, unchanged. Otherwise it leaves the target alone and tells so;
// the caller decides about what is there now.
//
// A replaced file is on the disk before its replacement takes its name, so
// a crash of the machine leaves the old file or the new one. A new file is
// not flushed first: after a crash it may be found empty or short under its
// name.
//
// Like a file stream created over a target, it refuses a target that is a
// folder (or a link to one), that is not a regular file, that has no write
// permission, or that a file stream of this process holds open without
// sharing (a copy's own source). A symbolic link under the target's name is
// replaced itself, never written through.

#include "platform/rtl/FileIdentity.h"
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
    // Source ends first; returns the number appended (0 at Source's end,
    // and at every call once it was met). The kernel moves them where the
    // file systems allow it (asked for the whole Count at once), else through
    // a buffer of at most 60 KiB; a hole of Source stays a hole, taking no
    // room on the disk: the calls that go through a hole only count its
    // bytes, and the target is moved past it once, at its end. Only a
    // Source that may hold holes (TFileStream::MayHaveHoles) is asked where
    // they lie. Raises EReadError or EWriteError as ReadBuffer and
    // WriteBuffer do.
    int32_t CopyFrom(TFileStream& Source, int32_t Count);

    // What the target's name held when the stream was made (Size -1:
    // nothing), or as ExpectTarget or AcceptTarget set it since.
    const TFileIdentity& Target() const { return FTarget; }
    // Commit is to replace only Expected (nothing, when its Size is -1): the
    // file the user agreed to replace, which may have changed since.
    void ExpectTarget(const TFileIdentity& Expected) { FTarget = Expected; }
    // Takes whatever the name holds now as the target, with the checks of
    // the constructor. Raises EFCreateError as the constructor does.
    void AcceptTarget();

    // Gives the file the permission bits Mode, closes it and puts it in
    // place of the target. False, with nothing changed, when the name no
    // longer holds the target (see Target): the temporary file stays for
    // AcceptTarget and another Commit. Raises EFCreateError as the
    // constructor does; the temporary file is then removed. When the name's
    // file changed just as the copy took its place and could not be put
    // back, the copy stays under the name and that file under the
    // temporary name: raises EInOutError saying so (see RaiseKeptAside).
    [[nodiscard]] bool Commit(uint32_t Mode);

    QString ClassName() const override { return QStringLiteral("TSaveFileStream"); }

private:
    void Create();
    [[noreturn]] void Fail(int ErrorCode) const;
    [[noreturn]] void Fail(const QString& Reason) const;
    int32_t CopyData(TFileStream& Source, int32_t Count);
    int32_t CopyThroughBuffer(TFileStream& Source, int32_t Count);
    void Flush(int Fd);
    bool FindExtent(TFileStream& Source);
    void EndHole();

    TFolderHandle FOwnFolder; // opened by the stream itself
    int FDirFd = -1;
    QByteArray FName;
    QByteArray FTempName;
    TFileIdentity FTarget;
    bool FFlushed = false; // the bytes are on the disk
    bool FKernelCopy = true;
    std::vector<char> FBuffer;

    // Where CopyFrom is in its source: an extent of content or of a hole
    // from FExtentStart to FExtentEnd, as the file system told.
    bool FCopyStarted = false;
    bool FSourceEnded = false;
    bool FHoles = false; // the source is asked where its holes lie
    bool FInHole = false;
    bool FHoleToEnd = false; // no content after it when it was found
    int64_t FRead = 0;       // the source's offset CopyFrom has reached
    int64_t FExtentStart = 0;
    int64_t FExtentEnd = 0;
};
