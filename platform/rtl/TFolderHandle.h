#pragma once
// A folder held open by a handle. Walks that change or remove things go
// from handle to handle and name their entries relative to the open folder,
// never by a path text resolved again: a folder that something else swaps
// for a link meanwhile cannot lead them out of the tree they were given.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <sys/stat.h>
#include <vector>

class TFolderHandle {
public:
    TFolderHandle() = default;
    ~TFolderHandle();
    TFolderHandle(TFolderHandle&& Other) noexcept;
    TFolderHandle& operator=(TFolderHandle&& Other) noexcept;
    TFolderHandle(const TFolderHandle&) = delete;
    TFolderHandle& operator=(const TFolderHandle&) = delete;

    // Opens the folder a path names. A link at its end is followed only with
    // FollowLast; otherwise the handle stays closed (errno ELOOP or ENOTDIR),
    // so the link can be dealt with as itself.
    static TFolderHandle Open(const QString& Path, bool FollowLast = false);
    // Opens the folder that holds the entry a path names (links in the
    // folder's own path followed, a path without a folder taken in the
    // working folder) and gives the entry's name as the system's bytes.
    static TFolderHandle OpenParent(const QString& Path, QByteArray& Name);
    // Opens the sub-folder Name (one name, the system's bytes) of this
    // folder; a link is not followed.
    TFolderHandle OpenChild(const QByteArray& Name) const;
    // Opens the folder a relative path ("sub/dir", the system's bytes) names
    // beneath this folder, following no link at any step and never leaving
    // it (a ".." is refused). An empty path opens this folder again. The
    // handle stays closed, with errno set, when a step is gone, is no folder
    // or is a link (ELOOP or ENOTDIR), or would lead out (EXDEV).
    TFolderHandle OpenBeneath(const QByteArray& RelativePath) const;

    bool IsOpen() const { return FFd >= 0; }
    // Whether the folder is the root of a mounted file system (a bind mount
    // of a folder of the same device included): another file system's
    // content, which walks that remove things never enter.
    bool IsMountRoot() const;
    int Fd() const { return FFd; }

    // The names of the folder's entries but "." and "..", in the order the
    // system lists them, and with Types the kind of each as the listing
    // tells it (DT_REG, DT_DIR, DT_LNK...; DT_UNKNOWN where the file system
    // does not tell). False, with errno set, when the folder cannot be read
    // to its end; the names read before stay in Names.
    bool ReadNames(std::vector<QByteArray>& Names, std::vector<unsigned char>* Types = nullptr) const;
    // The status of the entry Name itself (a link is not followed).
    bool StatChild(const QByteArray& Name, struct stat& Status) const;
    // Removes the entry Name: with Folder an empty folder, else a file or a
    // link itself. False, with errno set, when it stays.
    bool RemoveChild(const QByteArray& Name, bool Folder) const;

    // What CreateChild did.
    enum class TMade {
        Made,     // a new folder, opened
        Existing, // a folder (not a link) already there, opened as it is
        Changed,  // something else took the new folder's place: nothing opened
        Failed,   // nothing made or opened; errno tells why
    };
    // Makes the sub-folder Name, open to its owner alone until the caller
    // gives it its permissions, and opens it without following a link,
    // checked to be the very folder made: another program may swap it for a
    // link or another folder in between. With TakeExisting, a folder (not a
    // link) already under the name is opened as it is instead.
    TFolderHandle CreateChild(const QByteArray& Name, bool TakeExisting, TMade& Made) const;
    // The status of what the entry Name leads to (a link followed).
    bool StatChildTarget(const QByteArray& Name, struct stat& Status) const;
    // The folder's own status; false, with errno set, when it cannot be read.
    bool Status(struct stat& Status) const;
    // The folder's own permission bits (0 when they cannot be read), and
    // setting them.
    uint32_t Mode() const;
    bool SetMode(uint32_t Mode) const;

private:
    explicit TFolderHandle(int Fd) : FFd(Fd) {}
    int FFd = -1;
};
