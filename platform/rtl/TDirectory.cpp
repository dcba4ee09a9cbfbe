#include "platform/rtl/TDirectory.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/SysFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Empties folders through descriptors opened without following links, so a
// link met anywhere in the tree is removed as an entry and never entered,
// even when it replaces a folder while the tree is being removed.
class TreeRemover {
public:
    void Note(const QByteArray& path, int err)
    {
        if (FFirstError == 0) {
            FFirstError = err;
            FFirstPath = path;
        }
    }

    void Empty(int dirFd, const QByteArray& dirPath)
    {
        // The folder is about to go: let its owner change it even when it is
        // read-only, as the read-only attribute of a folder does not protect
        // its content on the original platform.
        struct stat self {};
        if (fstat(dirFd, &self) == 0 && (self.st_mode & 0300) != 0300)
            fchmod(dirFd, (self.st_mode & 07777) | 0300);

        std::vector<QByteArray> names;
        const int listFd = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
        DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
        if (!dir) {
            if (listFd >= 0)
                close(listFd);
            Note(dirPath, errno);
            return;
        }
        for (;;) {
            errno = 0;
            struct dirent* entry = readdir(dir);
            if (!entry) {
                if (errno != 0)
                    Note(dirPath, errno);
                break;
            }
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);

        for (const QByteArray& name : names) {
            const QByteArray path = dirPath + '/' + name;
            struct stat st {};
            if (fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    Note(path, errno);
                continue;
            }
            if (S_ISDIR(st.st_mode)) {
                const int sub = openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub < 0) {
                    Note(path, errno);
                    continue;
                }
                Empty(sub, path);
                close(sub);
                if (unlinkat(dirFd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                    Note(path, errno);
            } else if (unlinkat(dirFd, name.constData(), 0) != 0 && errno != ENOENT) {
                Note(path, errno);
            }
        }
    }

    int FirstError() const { return FFirstError; }
    const QByteArray& FirstPath() const { return FFirstPath; }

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
        const int fd = open(sysPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            RaiseDeleteError(path, errno);
        TreeRemover remover;
        remover.Empty(fd, sysPath);
        close(fd);
        if (remover.FirstError() != 0)
            RaiseDeleteError(FileNameFromBytes(remover.FirstPath()), remover.FirstError());
    }
    if (rmdir(sysPath.constData()) != 0)
        RaiseDeleteError(path, errno);
}
