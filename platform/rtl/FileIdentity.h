#pragma once
// What tells one state of a file from another: the file itself (device and
// inode), its size, the time its content last changed and its permission
// bits. A move that deletes its source checks it, since another program may
// have changed or replaced the file while it was copied.

#include <QByteArray>
#include <QString>
#include <compare>
#include <cstdint>
#include <set>

struct TFileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = -1; // -1: no file
    int64_t ModifiedSeconds = 0;
    int64_t ModifiedNanoseconds = 0;
    uint32_t Mode = 0; // the permission bits

    auto operator<=>(const TFileIdentity&) const = default;
};

// What a folder copy copied, for a move that removes only that.
using TFileIdentities = std::set<TFileIdentity>;

class TFolderHandle;
struct stat;

// The entry at Path itself (a link is not followed); Size is -1 when there
// is none.
TFileIdentity FileIdentityOf(const QString& Path);
// The file open as Fd.
TFileIdentity FileIdentityOf(int Fd);
// The entry a status was read from.
TFileIdentity FileIdentityOf(const struct stat& Status);
// The entry Name of an open folder itself (a link is not followed).
TFileIdentity FileIdentityOf(const TFolderHandle& Folder, const QByteArray& Name);
// What Path, or the entry Name of an open folder, leads to (links followed).
TFileIdentity LinkedFileIdentityOf(const QString& Path);
TFileIdentity LinkedFileIdentityOf(const TFolderHandle& Folder, const QByteArray& Name);

// Whether A and B are the same file (device and inode).
bool SameFile(const TFileIdentity& A, const TFileIdentity& B);
// Whether they are the same file with the same content as far as the system
// tells: the same size and modification time (permission bits aside). Two
// "no file" identities are the same state.
bool SameFileState(const TFileIdentity& A, const TFileIdentity& B);
