#include "platform/rtl/TDirectory.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/SysFile.h"
#include "platform/rtl/TTreeRemoval.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps the first failure, to be raised once all that could go has gone.
class TTreeDeletion : public TTreeRemoval {
public:
    TTreeDeletion(const TFileIdentities* Only, const std::function<void(const QString&)>* Kept)
        : FOnly(Only), FKept(Kept)
    {
    }
    int FirstError() const { return FFirstError; }
    bool KeptAny() const { return FKeptAny; }
    // Whether the entry stays: it is not among the only ones to go.
    bool Keep(const TFileIdentity& Entry, const QString& Path)
    {
        if (!FOnly || FOnly->count(Entry))
            return false;
        FKeptAny = true;
        if (FKept && *FKept)
            (*FKept)(Path);
        return true;
    }
    const QByteArray& FirstPath() const { return FFirstPath; }

protected:
    bool Keeps(const TFileIdentity& Entry, const QByteArray& Path) override
    {
        return Keep(Entry, FileNameFromBytes(Path));
    }
    void Failed(const QByteArray& Path, int Error) override
    {
        // A folder that holds an entry kept on purpose stays as well.
        if (Error == ENOTEMPTY && FKeptAny)
            return;
        if (FFirstError == 0) {
            FFirstError = Error;
            FFirstPath = Path;
        }
    }

private:
    const TFileIdentities* FOnly;
    const std::function<void(const QString&)>* FKept;
    bool FKeptAny = false;
    int FFirstError = 0;
    QByteArray FFirstPath;
};

void DeleteFolder(const QString& Path, bool Recursive, const TFileIdentities* Only,
                  const std::function<void(const QString&)>* Kept)
{
    const QString path = WithoutTrailingDelimiters(Path);
    if (path == u"/")
        RaiseDeleteError(path, EBUSY);

    QByteArray sysPath;
    struct stat st {}, target {};
    if (!FileNameToBytes(path, sysPath) || lstat(sysPath.constData(), &st) != 0 ||
        stat(sysPath.constData(), &target) != 0 || !S_ISDIR(target.st_mode))
        RaisePathNotFound(Path);
    TTreeDeletion deletion(Only, Kept);
    if (S_ISLNK(st.st_mode)) {
        if (!deletion.Keep(FileIdentityOf(st), path) && unlink(sysPath.constData()) != 0)
            RaiseDeleteError(path, errno);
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
    if (!deletion.KeptAny() && rmdir(sysPath.constData()) != 0)
        RaiseDeleteError(path, errno);
}

} // namespace

void TDirectory::Delete(const QString& Path, bool Recursive)
{
    DeleteFolder(Path, Recursive, nullptr, nullptr);
}

void TDirectory::Delete(const QString& Path, const TFileIdentities& Only, const std::function<void(const QString&)>& Kept)
{
    DeleteFolder(Path, true, &Only, &Kept);
}
