#include "platform/rtl/TFile.h"

#include "platform/rtl/FileSystem.h"
#include "platform/rtl/SysFile.h"

#include <cerrno>

void TFile::Delete(const QString& Path)
{
    if (!DeleteFile(Path) && errno != ENOENT)
        RaiseDeleteError(Path, errno);
}
