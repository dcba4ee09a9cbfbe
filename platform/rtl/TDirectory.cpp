#include "platform/rtl/TDirectory.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/SysFile.h"
#include "platform/rtl/TTreeRemoval.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using TKeptEntry = TDirectory::TKeptEntry;

// Keeps the first failure, to be raised once all that could go has gone.
class TTreeDeletion : public TTreeRemoval {
public:
    TTreeDeletion(const TFileIdentities* Only, const TKeptEntry* Kept, const std::function<bool()>* Stopped)
        : TTreeRemoval(Only != nullptr), FOnly(Only), FKept(Kept), FStopped(Stopped)
    {
    }
    int FirstError() const { return FFirstError; }
    const QByteArray& FirstPath() const { return FFirstPath; }
    // Whether anything stays on purpose: an entry kept, or the removal
    // stopped.
    bool KeptAny() const { return !FKeptPaths.empty() || FWasStopped; }

    void Failed(const QByteArray& Path, int Error) override
    {
        // A folder a stopped removal did not empty stays: no failure.
        if (Error == ENOTEMPTY && FWasStopped)
            return;
        // A folder of a move stays while it holds an entry kept on purpose,
        // or one another program put there after the walk read it: that
        // folder changed during the copy too.
        if (Error == ENOTEMPTY && FOnly) {
            if (!HoldsKept(Path))
                Kept(Path);
            return;
        }
        if (FFirstError == 0) {
            FFirstError = Error;
            FFirstPath = Path;
        }
    }

protected:
    bool Stopped() override
    {
        if (!FWasStopped && FStopped && *FStopped && (*FStopped)())
            FWasStopped = true;
        return FWasStopped;
    }
    // Whether the entry stays: it is not among the only ones to go.
    bool Keeps(const TFileIdentity& Entry, const QByteArray& Path) override
    {
        if (!FOnly || FOnly->count(Entry))
            return false;
        Kept(Path);
        return true;
    }
    void LeftAside(const QByteArray& Path, const QByteArray& Aside) override
    {
        if (FKept && *FKept)
            (*FKept)(FileNameFromBytes(Path), FileNameFromBytes(Aside));
    }

private:
    void Kept(const QByteArray& Path)
    {
        FKeptPaths.push_back(Path);
        if (FKept && *FKept)
            (*FKept)(FileNameFromBytes(Path), QString());
    }
    bool HoldsKept(const QByteArray& Folder) const
    {
        const QByteArray prefix = Folder + '/';
        return std::any_of(FKeptPaths.cbegin(), FKeptPaths.cend(),
                           [&prefix](const QByteArray& Path) { return Path.startsWith(prefix); });
    }

    const TFileIdentities* FOnly;
    const TKeptEntry* FKept;
    const std::function<bool()>* FStopped;
    std::vector<QByteArray> FKeptPaths;
    bool FWasStopped = false;
    int FFirstError = 0;
    QByteArray FFirstPath;
};

void DeleteFolder(const QString& Path, bool Recursive, const TFileIdentities* Only, const TKeptEntry* Kept,
                  const std::function<bool()>* Stopped)
{
    const QString path = WithoutTrailingDelimiters(Path);
    if (path == u"/")
        RaiseDeleteError(path, EBUSY);

    QByteArray sysPath;
    struct stat st {}, target {};
    if (!FileNameToBytes(path, sysPath) || lstat(sysPath.constData(), &st) != 0 ||
        stat(sysPath.constData(), &target) != 0 || !S_ISDIR(target.st_mode))
        RaisePathNotFound(Path);
    TTreeDeletion deletion(Only, Kept, Stopped);
    if (S_ISLNK(st.st_mode)) {
        if (!Only) {
            if (unlink(sysPath.constData()) != 0)
                RaiseDeleteError(path, errno);
            return;
        }
        // Goes as an entry of its folder, only while it is what was copied.
        QByteArray name;
        const TFolderHandle parent = TFolderHandle::OpenParent(path, name);
        if (!parent.IsOpen())
            RaiseDeleteError(path, errno);
        deletion.Remove(parent, name, sysPath);
        if (deletion.FirstError() != 0)
            RaiseDeleteError(path, deletion.FirstError());
        return;
    }

    if (Recursive) {
        {
            const TFolderHandle folder = TFolderHandle::Open(path);
            if (!folder.IsOpen())
                RaiseDeleteError(path, errno);
            deletion.Empty(folder, sysPath);
        }
        if (deletion.FirstError() != 0)
            RaiseDeleteError(FileNameFromBytes(deletion.FirstPath()), deletion.FirstError());
    }
    if (deletion.KeptAny())
        return;
    if (rmdir(sysPath.constData()) != 0)
        deletion.Failed(sysPath, errno);
    if (deletion.FirstError() != 0)
        RaiseDeleteError(path, deletion.FirstError());
}

} // namespace

void TDirectory::Delete(const QString& Path, bool Recursive)
{
    DeleteFolder(Path, Recursive, nullptr, nullptr, nullptr);
}

void TDirectory::Delete(const QString& Path, const TFileIdentities& Only, const TKeptEntry& Kept,
                        const std::function<bool()>& Stopped)
{
    DeleteFolder(Path, true, &Only, &Kept, &Stopped);
}
