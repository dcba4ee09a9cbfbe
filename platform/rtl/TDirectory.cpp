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
    int FirstError() const { return FFirstError; }
    const QByteArray& FirstPath() const { return FFirstPath; }

protected:
    void Opened(const TFolderHandle& Folder) override
    {
        // The folder is about to go: let its owner change it even when it is
        // read-only, as the read-only attribute of a folder does not protect
        // its content on the original platform.
        struct stat self {};
        if (fstat(Folder.Fd(), &self) == 0 && (self.st_mode & 0300) != 0300)
            fchmod(Folder.Fd(), (self.st_mode & 07777) | 0300);
    }
    void Failed(const QByteArray& Path, int Error) override
    {
        if (FFirstError == 0) {
            FFirstError = Error;
            FFirstPath = Path;
        }
    }

private:
    int FFirstError = 0;
    QByteArray FFirstPath;
};

} // namespace

void TDirectory::Delete(const QString& Path, bool Recursive)
{
    const QString path = WithoutTrailingDelimiters(Path);
    if (path == u"/")
        RaiseDeleteError(path, EBUSY);

    QByteArray sysPath;
    struct stat st {}, target {};
    if (!FileNameToBytes(path, sysPath) || lstat(sysPath.constData(), &st) != 0 ||
        stat(sysPath.constData(), &target) != 0 || !S_ISDIR(target.st_mode))
        RaisePathNotFound(Path);
    if (S_ISLNK(st.st_mode)) {
        if (unlink(sysPath.constData()) != 0)
            RaiseDeleteError(path, errno);
        return;
    }

    if (Recursive) {
        TTreeDeletion deletion;
        {
            const TFolderHandle folder = TFolderHandle::Open(path);
            if (!folder.IsOpen())
                RaiseDeleteError(path, errno);
            deletion.Empty(folder, sysPath);
        }
        if (deletion.FirstError() != 0)
            RaiseDeleteError(FileNameFromBytes(deletion.FirstPath()), deletion.FirstError());
    }
    if (rmdir(sysPath.constData()) != 0)
        RaiseDeleteError(path, errno);
}
