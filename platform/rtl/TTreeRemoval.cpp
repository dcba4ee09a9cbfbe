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
    if (!Parent.StatChild(Name, st)) {
        if (errno != ENOENT)
            Failed(Path, errno);
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        const TFolderHandle folder = Parent.OpenChild(Name);
        if (folder.IsOpen() || (errno != ELOOP && errno != ENOTDIR)) {
            if (folder.IsOpen())
                Empty(folder, Path);
            else
                Failed(Path, errno);
            RemovingFolder(Parent, Name);
            if (Parent.RemoveChild(Name, true) || errno == ENOENT)
                return;
            if (errno != ENOTDIR) {
                Failed(Path, errno);
                return;
            }
        }
        // No longer a folder: something else has put another entry in its
        // place, which goes as itself.
    }
    RemovingFile(Parent, Name);
    if (!Parent.RemoveChild(Name, false) && errno != ENOENT)
        Failed(Path, errno);
}
