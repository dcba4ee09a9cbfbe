#include "platform/rtl/TFile.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysError.h"
#include "platform/rtl/SysFile.h"

#include <cerrno>

void TFile::Delete(const QString& Path)
{
    if (DeleteFile(Path) || errno == ENOENT)
        return;
    const int err = errno;
    throw EInOutError(Format(u"Cannot delete \"%s\". %s"_qs, {Path, SysErrorMessage(err)}), err);
}

TFileAttributes TFile::GetAttributes(const QString& Path)
{
    RequireFile(Path);
    const int32_t attr = FileGetAttr(Path);
    if (attr == faInvalid)
        RequireFile(Path); // gone since the test: raise as for a missing file
    return FileAttrToSet(attr);
}

void TFile::SetAttributes(const QString& Path, TFileAttributes Attributes)
{
    RequireFile(Path);
    FileSetAttr(Path, FileAttrFromSet(Attributes));
}

TDateTime TFile::GetCreationTime(const QString& Path)
{
    RequireFile(Path);
    return ReadFileTime(Path, TFileTimeKind::Creation);
}

TDateTime TFile::GetLastAccessTime(const QString& Path)
{
    RequireFile(Path);
    return ReadFileTime(Path, TFileTimeKind::LastAccess);
}

TDateTime TFile::GetLastWriteTime(const QString& Path)
{
    RequireFile(Path);
    return ReadFileTime(Path, TFileTimeKind::LastWrite);
}
