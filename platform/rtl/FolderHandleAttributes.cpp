#include "platform/rtl/FolderHandleAttributes.h"

#include "platform/rtl/SysFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's own name of what a handle holds, through which the mode and
// the extended attribute of even a handle that only names its entry can be
// changed.
QByteArray HandlePath(int Fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(Fd);
}

} // namespace

int32_t FileSetAttr(const TFolderHandle& Folder, int32_t Attr)
{
    if (!Folder.IsOpen())
        return EBADF;
    return WriteAttributes(HandlePath(Folder.Fd()), Attr);
}

int32_t FileSetAttrAt(const TFolderHandle& Folder, const QByteArray& Name, int32_t Attr)
{
    // A handle that only names the entry: nothing is opened for reading, so
    // neither a pipe nor a device notices, and a file without read
    // permission is reached too.
    const int fd = openat(Folder.Fd(), Name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int32_t rc;
    if (fstat(fd, &st) != 0)
        rc = errno;
    else if (S_ISLNK(st.st_mode))
        rc = ELOOP;
    else
        rc = WriteAttributes(HandlePath(fd), Attr);
    close(fd);
    return rc;
}
