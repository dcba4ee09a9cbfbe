#include "platform/rtl/TTreeRemoval.h"

#include <cerrno>
#include <vector>

void TTreeRemoval::Empty(const TFolderHandle& Folder, const QByteArray& Path)
{
    Opened(Folder);
    // The names are read first, so removing entries never disturbs the
    // listing.
    std::vector<QByteArray> names;
    if (!Folder.ReadNames(names))
        Failed(Path, errno);
    for (const QByteArray& name : names) {
        if (Stopped())
            return;
        Remove(Folder, name, Path + '/' + name);
        EntryDone();
    }
}

void TTreeRemoval::Remove(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path)
{
    struct stat st {};
    if (!Status(Parent, Name, Path, st) || (!S_ISDIR(st.st_mode) && Keeps(FileIdentityOf(st), Path)))
        return;
    if (!S_ISDIR(st.st_mode) || !RemoveTree(Parent, Name, Path))
        RemoveEntry(Parent, Name, Path);
}

void TTreeRemoval::RemoveFolder(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path)
{
    struct stat st {};
    if (Status(Parent, Name, Path, st) &&
        ((S_ISDIR(st.st_mode) && !RemoveTree(Parent, Name, Path)) || S_ISLNK(st.st_mode)))
        RemoveEntry(Parent, Name, Path);
}

bool TTreeRemoval::Status(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path,
                          struct stat& St)
{
    if (Parent.StatChild(Name, St))
        return true;
    // An entry gone meanwhile is no failure.
    if (errno != ENOENT)
        Failed(Path, errno);
    return false;
}

bool TTreeRemoval::RemoveTree(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path)
{
    const TFolderHandle folder = Parent.OpenChild(Name);
    if (!folder.IsOpen() && (errno == ELOOP || errno == ENOTDIR))
        return false;
    if (folder.IsOpen())
        Empty(folder, Path);
    else
        Failed(Path, errno);
    RemovingFolder(Parent, Name);
    if (Parent.RemoveChild(Name, true) || errno == ENOENT)
        return true;
    if (errno == ENOTDIR)
        return false;
    Failed(Path, errno);
    return true;
}

void TTreeRemoval::RemoveEntry(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path)
{
    RemovingFile(Parent, Name);
    if (!Parent.RemoveChild(Name, false) && errno != ENOENT)
        Failed(Path, errno);
}
