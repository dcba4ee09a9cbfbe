/*
 * Attribute and time operations shared by files and folders, compiled once for each kind. Each
 * path operation first calls require, which raises for a missing entry. It then does the work
 * through the SysFile helpers.
 */
#include "platform/rtl/TFileEntry.h"

#include "platform/rtl/SysFile.h"

#include <cerrno>

namespace {

template <TFileEntryKind Kind>
void require(const QString& path)
{
    if constexpr (Kind == TFileEntryKind::File)
        RequireFile(path);
    else
        RequireDirectory(path);
}

} // namespace

template <TFileEntryKind Kind>
TFileAttributes TFileEntry<Kind>::GetAttributes(const QString& Path)
{
    require<Kind>(Path);
    const int32_t attr = FileGetAttr(Path);
    // The entry can go between the check and the read. A second check then raises as for a missing
    // entry, instead of converting faInvalid.
    if (attr == faInvalid)
        require<Kind>(Path); // gone since the test: raise as for a missing entry
    return FileAttrToSet(attr);
}

template <TFileEntryKind Kind>
void TFileEntry<Kind>::SetAttributes(const QString& Path, TFileAttributes Attributes)
{
    require<Kind>(Path);
    FileSetAttr(Path, FileAttrFromSet(Attributes));
}

template <TFileEntryKind Kind>
bool TFileEntry<Kind>::SetAttributes(const TBoundEntry& Entry, TFileAttributes Attributes)
{
    const int32_t rc = FileSetAttr(Entry, FileAttrFromSet(Attributes));
    // The bound entry is no longer at its path. require raises if nothing is there, and an entry
    // found there is another one, so the result is false.
    if (rc == ENOENT || rc == ENOTDIR) {
        // Raises for a missing entry; one there again is not the bound one.
        require<Kind>(Entry.Path);
        return false;
    }
    // Any other error is treated as success, because a refused change is not reported.
    return rc != ESTALE;
}

template <TFileEntryKind Kind>
TDateTime TFileEntry<Kind>::GetCreationTime(const QString& Path)
{
    require<Kind>(Path);
    return ReadFileTime(Path, TFileTimeKind::Creation);
}

template <TFileEntryKind Kind>
TDateTime TFileEntry<Kind>::GetLastAccessTime(const QString& Path)
{
    require<Kind>(Path);
    return ReadFileTime(Path, TFileTimeKind::LastAccess);
}

template <TFileEntryKind Kind>
TDateTime TFileEntry<Kind>::GetLastWriteTime(const QString& Path)
{
    require<Kind>(Path);
    return ReadFileTime(Path, TFileTimeKind::LastWrite);
}

// These explicit instantiations match the extern declarations in the header, so only this unit
// compiles the members.
template class TFileEntry<TFileEntryKind::File>;
template class TFileEntry<TFileEntryKind::Directory>;
