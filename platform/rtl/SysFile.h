#pragma once
// Helpers shared by the run-time library's own file operations; code outside
// platform/rtl uses the operations, not these.

#include "platform/rtl/TDateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

// Reads one extended attribute of an entry, links followed, as getxattr
// does: the length read, or -1 with errno set.
using TXattrReader = std::function<ssize_t(const char* attribute, char* buffer, size_t size)>;

// The attributes of an entry whose own status is linkStat (lstat) and whose
// followed status is target (the same as linkStat for anything but a link;
// for a dangling link, targetValid is false). readXattr reads the entry's
// extended attribute; name is its last component, for the dot rule.
int32_t AttributesFromStat(const TXattrReader& readXattr, const QString& name, const struct stat& linkStat,
                           const struct stat& target, bool targetValid);
// What a name alone tells: hidden for a name beginning with ".".
int32_t AttributesFromName(const QString& name);

// FileSetAttr on the entry sysPath leads to (links followed); returns 0 or
// the error number.
int32_t WriteAttributes(const QByteArray& sysPath, int32_t Attr);
// The same on the entry name of the folder dirFd (AT_FDCWD: name is a path)
// itself, through a handle that only names it: a link is never followed
// (ELOOP), nothing is opened for reading, so neither a pipe nor a device
// notices, and a file without read permission is reached too. accept, when
// set, tells from the entry's status whether it is the entry meant; ESTALE
// when it is not.
int32_t WriteAttributesAt(int dirFd, const char* name, int32_t Attr,
                          const std::function<bool(const struct stat&)>& accept = {});
// The system's own name of what a handle holds, through which the mode and
// the extended attribute of even a handle that only names its entry can be
// changed.
QByteArray HandlePath(int fd);

// Raise EFileNotFoundException when no file (any entry but a folder) is at
// path, EDirectoryNotFoundException when its folder is missing as well;
// RequireDirectory raises EDirectoryNotFoundException without a folder.
void RequireFile(const QString& path);
[[noreturn]] void RaisePathNotFound(const QString& path);
// Raises EInOutError "Cannot delete "<path>". <reason>".
[[noreturn]] void RaiseDeleteError(const QString& path, int errorCode);
void RequireDirectory(const QString& path);

// One time of the entry a path leads to (links followed), in local time:
// creation is the birth time where the file system keeps one, else the
// modification time. Raises EInOutError when it cannot be read.
enum class TFileTimeKind { Creation, LastAccess, LastWrite };
TDateTime ReadFileTime(const QString& path, TFileTimeKind kind);

// The path without its trailing delimiters (the root stays "/"), so that a
// link at its end is seen as the link and not as the folder it leads to.
QString WithoutTrailingDelimiters(const QString& path);
// The last component of a path, ignoring trailing delimiters.
QString LastPathComponent(const QString& path);

// Whether no file stream of this process that denies writing has the file
// (device, inode) open: a file that is replaced counts as written.
bool OpenStreamsAllowWriting(uint64_t Device, uint64_t Inode);
