#pragma once
// What files and folders share: their attributes as a set and their three
// times. Each operation first makes sure the entry is there, raising
// EFileNotFoundException for a missing file (EDirectoryNotFoundException
// when its folder is gone too) and EDirectoryNotFoundException for a missing
// folder.

#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/TBoundEntry.h"
#include "platform/rtl/TDateTime.h"

#include <QString>

enum class TFileEntryKind { File, Directory };

template <TFileEntryKind Kind>
class TFileEntry {
public:
    static TFileAttributes GetAttributes(const QString& Path);
    // Writes read-only, hidden, system and archive of the set; the outcome
    // of the change itself is not reported.
    static void SetAttributes(const QString& Path, TFileAttributes Attributes);
    // The same on the entry Entry was bound to only: false, with nothing
    // written, when another entry (a link among them) is at its path now.
    // A refused change is not reported either.
    static bool SetAttributes(const TBoundEntry& Entry, TFileAttributes Attributes);

    // Local times; creation is the birth time, or the last-write time where
    // the file system keeps none.
    static TDateTime GetCreationTime(const QString& Path);
    static TDateTime GetLastAccessTime(const QString& Path);
    static TDateTime GetLastWriteTime(const QString& Path);
};

extern template class TFileEntry<TFileEntryKind::File>;
extern template class TFileEntry<TFileEntryKind::Directory>;
