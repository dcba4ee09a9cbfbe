#include "platform/rtl/SyncFileSystem.h"

#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int SyncFileSystemOf(const QString& Path)
{
    if (const int err = InjectedFault(TFaultPoint::FileSystemSync, Path))
        return err;
    // The folder holding the entry is on its file system, whatever the entry
    // itself is (a link, say).
    QByteArray folder;
    if (!FileNameToBytes(ExtractFileDir(ExcludeTrailingPathDelimiter(Path)), folder))
        return EINVAL;
    const int fd = open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = syncfs(fd) == 0 ? 0 : errno;
    close(fd);
    return err;
}
