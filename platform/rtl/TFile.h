#pragma once
// Operations on one file by name. Those that need the file raise
// EFileNotFoundException when it is missing, or EDirectoryNotFoundException
// when its folder is gone too.

#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/TDateTime.h"

#include <QString>

class TFile {
public:
    // Deletes the file (a symbolic link itself). A file that is already gone
    // is not an error; any other failure, a read-only file included, raises
    // EInOutError with the system's reason.
    static void Delete(const QString& Path);

    static TFileAttributes GetAttributes(const QString& Path);
    // Writes read-only, hidden, system and archive of the set; the outcome
    // of the change itself is not reported.
    static void SetAttributes(const QString& Path, TFileAttributes Attributes);

    // Local times; creation is the birth time, or the last-write time where
    // the file system keeps none.
    static TDateTime GetCreationTime(const QString& Path);
    static TDateTime GetLastAccessTime(const QString& Path);
    static TDateTime GetLastWriteTime(const QString& Path);
};
