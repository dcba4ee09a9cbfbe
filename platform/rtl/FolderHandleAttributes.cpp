/*
 * Writes attributes through a folder's descriptor: to the folder itself through its handle path,
 * or to a named entry relative to it.
 */
#include "platform/rtl/FolderHandleAttributes.h"

#include "platform/rtl/SysFile.h"

#include <cerrno>

int32_t FileSetAttr(const TFolderHandle& Folder, int32_t Attr)
{
    if (!Folder.IsOpen())
        return EBADF;
    return WriteAttributes(HandlePath(Folder.Fd()), Attr);
}

int32_t FileSetAttrAt(const TFolderHandle& Folder, const QByteArray& Name, int32_t Attr)
{
    return WriteAttributesAt(Folder.Fd(), Name.constData(), Attr);
}
