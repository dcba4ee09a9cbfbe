#include "platform/rtl/TTreeRemoval.h"

#include "platform/rtl/CheckedRemoval.h"
#include "platform/rtl/FileName.h"

#include <cerrno>
#include <vector>

namespace {

// The folder's owner may remove its entries even when it is read-only, as
// the read-only attribute of a folder does not protect its content on the
// original platform. The folder gets its own mode back once its entries
// are done with, since it may stay (an entry kept or failing, a Stop); one
// whose mode cannot be read is left as it is.
class TEntriesLetGo {
public:
    explicit TEntriesLetGo(const TFolderHandle& Folder) : FFolder(Folder)
    {
        struct stat st {};
        if (Folder.Status(st) && (st.st_mode & 0300) != 0300) {
            FMode = uint32_t(st.st_mode & 07777);
            FChanged = Folder.SetMode(FMode | 0300);
        }
    }
    ~TEntriesLetGo()
    {
        if (FChanged)
            FFolder.SetMode(FMode);
    }
    TEntriesLetGo(const TEntriesLetGo&) = delete;
    TEntriesLetGo& operator=(const TEntriesLetGo&) = delete;

private:
    const TFolderHandle& FFolder;
    uint32_t FMode = 0;
    bool FChanged = false;
};

} // namespace

bool TTreeRemoval::Empty(const TFolderHandle& Folder, const QByteArray& Path)
{
    if (Folder.IsMountRoot()) {
        Failed(Path, EBUSY);
        return false;
    }
    const TEntriesLetGo letGo(Folder);
    // The names are read first, so removing entries never disturbs the
    // listing.
    std::vector<QByteArray> names;
    if (!Folder.ReadNames(names))
        Failed(Path, errno);
    for (const QByteArray& name : names) {
        if (Stopped())
            break;
        Remove(Folder, name, Path + '/' + name);
        EntryDone();
    }
    return true;
}

void TTreeRemoval::Remove(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path)
{
    struct stat st {};
    if (!Status(Parent, Name, Path, st))
        return;
    // A folder that turns out to be no folder any more (another program put
    // something else under its name) is judged by what the name holds now.
    if (S_ISDIR(st.st_mode) &&
        (RemoveTree(Parent, Name, Path) || !Status(Parent, Name, Path, st) || S_ISDIR(st.st_mode)))
        return;
    if (FChecked)
        RemoveWhen(Parent, Name, Path, [this, &Path](const struct stat& Entry) {
            return !Keeps(FileIdentityOf(Entry), Path);
        });
    else
        RemoveEntry(Parent, Name, Path);
}

void TTreeRemoval::RemoveFolder(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path)
{
    struct stat st {};
    if (!Status(Parent, Name, Path, st))
        return;
    if (S_ISDIR(st.st_mode) && (RemoveTree(Parent, Name, Path) || !Status(Parent, Name, Path, st)))
        return;
    // Only a link goes, not what another program puts in its place.
    if (S_ISLNK(st.st_mode))
        RemoveWhen(Parent, Name, Path, [](const struct stat& Entry) { return S_ISLNK(Entry.st_mode); });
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
    if (!folder.IsOpen())
        Failed(Path, errno);
    else if (!Empty(folder, Path))
        return true;
    if (Parent.RemoveChild(Name, true) || errno == ENOENT)
        return true;
    if (errno == ENOTDIR)
        return false;
    Failed(Path, errno);
    return true;
}

void TTreeRemoval::RemoveEntry(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path)
{
    if (!Parent.RemoveChild(Name, false) && errno != ENOENT)
        Failed(Path, errno);
}

void TTreeRemoval::RemoveWhen(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path,
                              const std::function<bool(const struct stat&)>& Goes)
{
    const TCheckedRemoval removal = RemoveChecked(Parent, Name, Goes, FileNameFromBytes(Path));
    if (removal.Result == TCheckedRemoval::Failed)
        Failed(Path, removal.Error);
    if (!removal.Aside.isEmpty())
        LeftAside(Path, Path.left(Path.lastIndexOf('/') + 1) + removal.Aside);
}
