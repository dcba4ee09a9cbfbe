/*
 * Reads a status by path, descriptor or open folder, with or without following links, and reduces
 * it to a TFileIdentity. Any failed lookup gives the default identity, whose Size of -1 means no
 * file. The comparisons then work on these values alone.
 */
#include "platform/rtl/FileIdentity.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/TFolderHandle.h"

#include <sys/stat.h>

TFileIdentity FileIdentityOf(const struct stat& st)
{
    // Mode keeps only the permission bits (07777) and drops the file type.
    return {uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), int64_t(st.st_mtim.tv_sec),
            int64_t(st.st_mtim.tv_nsec), uint32_t(st.st_mode & 07777)};
}

TFileIdentity FileIdentityOf(const QString& Path)
{
    QByteArray bytes;
    struct stat st {};
    if (!FileNameToBytes(Path, bytes) || lstat(bytes.constData(), &st) != 0)
        return {};
    return FileIdentityOf(st);
}

TFileIdentity FileIdentityOf(int Fd)
{
    struct stat st {};
    return fstat(Fd, &st) == 0 ? FileIdentityOf(st) : TFileIdentity{};
}

TFileIdentity FileIdentityOf(const TFolderHandle& Folder, const QByteArray& Name)
{
    struct stat st {};
    return Folder.StatChild(Name, st) ? FileIdentityOf(st) : TFileIdentity{};
}

TFileIdentity LinkedFileIdentityOf(const QString& Path)
{
    QByteArray bytes;
    struct stat st {};
    if (!FileNameToBytes(Path, bytes) || stat(bytes.constData(), &st) != 0)
        return {};
    return FileIdentityOf(st);
}

TFileIdentity LinkedFileIdentityOf(const TFolderHandle& Folder, const QByteArray& Name)
{
    struct stat st {};
    return Folder.StatChildTarget(Name, st) ? FileIdentityOf(st) : TFileIdentity{};
}

bool SameFile(const TFileIdentity& A, const TFileIdentity& B)
{
    // A missing side never matches, not even another missing one, because its zero device and
    // inode would otherwise compare equal.
    return A.Size >= 0 && B.Size >= 0 && A.Device == B.Device && A.Inode == B.Inode;
}

bool SameFileState(const TFileIdentity& A, const TFileIdentity& B)
{
    // Unlike SameFile, two missing files match here: nothing was there before and nothing is there
    // now.
    if (A.Size < 0 || B.Size < 0)
        return A.Size < 0 && B.Size < 0;
    return SameFile(A, B) && A.Size == B.Size && A.ModifiedSeconds == B.ModifiedSeconds &&
           A.ModifiedNanoseconds == B.ModifiedNanoseconds;
}
