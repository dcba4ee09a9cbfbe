#pragma once
// Operations on one folder by name. Those that need the folder raise
// EDirectoryNotFoundException when it is missing.

#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/TDateTime.h"

#include <QString>

class TDirectory {
public:
    // Removes the folder; with Recursive, everything in it first. A symbolic
    // link is removed itself and never entered, at the top as at any depth,
    // so nothing outside the folder's own tree is touched. Raises
    // EInOutError naming the first entry that could not be removed, after
    // removing all that could be.
    static void Delete(const QString& Path, bool Recursive = false);

    static TFileAttributes GetAttributes(const QString& Path);
    static void SetAttributes(const QString& Path, TFileAttributes Attributes);

    static TDateTime GetCreationTime(const QString& Path);
    static TDateTime GetLastAccessTime(const QString& Path);
    static TDateTime GetLastWriteTime(const QString& Path);
};
