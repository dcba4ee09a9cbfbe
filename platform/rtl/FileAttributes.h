#pragma once
// File attributes in the original platform's numbering, on this system:
// read-only is the owner's missing write permission; hidden, system and
// archive are bits of the extended attribute user.DOSATTRIB, stored as "0x"
// and hex digits (a name beginning with "." is hidden as well); directory is
// a directory or a symbolic link to one; symbolic links carry faSymLink.

#include "platform/rtl/TSet.h"

#include <QString>
#include <cstdint>

constexpr int32_t faInvalid = -1;
constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;
constexpr int32_t faSysFile = 0x04;
constexpr int32_t faVolumeID = 0x08;
constexpr int32_t faDirectory = 0x10;
constexpr int32_t faArchive = 0x20;
constexpr int32_t faSymLink = 0x400;
constexpr int32_t faAnyFile = 0x1FF;

// The attributes of the entry a name leads to (links followed), or faInvalid
// (-1) with errno set when there is none.
int32_t FileGetAttr(const QString& FileName);

// Writes read-only, hidden, system and archive of Attr to the entry a name
// leads to (links followed): read-only set removes every write permission,
// cleared gives the owner write permission; hidden, system and archive
// replace the extended attribute's bits (a file system without user extended
// attributes ignores them). Returns 0, or the error number of the failure.
int32_t FileSetAttr(const QString& FileName, int32_t Attr);

// The attributes as a set, for the file and folder records.
enum class TFileAttribute { faReadOnly, faHidden, faSystem, faDirectory, faArchive, faSymLink };
using TFileAttributes = TSet<TFileAttribute>;

TFileAttributes FileAttrToSet(int32_t Attr);
int32_t FileAttrFromSet(TFileAttributes Attributes);
