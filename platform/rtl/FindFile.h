#pragma once
// Folder enumeration in the manner of FindFirst/FindNext/FindClose. The
// folder is read directly (every entry the system lists, names converted
// losslessly), "." and ".." included where the system reports them.

#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/TDateTime.h"

#include <QString>
#include <cstdint>
#include <memory>

struct TSearchState;

struct TSearchRec {
    TSearchRec();
    ~TSearchRec();
    TSearchRec(TSearchRec&&) noexcept;
    TSearchRec& operator=(TSearchRec&&) noexcept;

    // Last-write time as a packed file date-time (local time); 0 when the
    // time cannot be packed (before 1980, after 2107) or read.
    int32_t Time = 0;
    int64_t Size = 0;
    int32_t Attr = 0;
    QString Name;
    int32_t ExcludeAttr = 0;
    // The exact last-write time in local time; 0 when it cannot be read.
    TDateTime TimeStamp = 0;

    std::unique_ptr<TSearchState> FindHandle;
};

// Path is a folder followed by "/" and a mask: "*" or "*.*" take every
// entry, otherwise "*" stands for any run of characters and "?" for one
// (case-sensitive). Entries with hidden, system or directory attributes are
// reported only when Attr admits them (faAnyFile admits all). Size, time and
// attributes follow symbolic links; a dangling link is reported as itself.
// Returns 0 when an entry was found, else an error number (ENOENT when there
// are no more entries); the enumeration ends at its first failure.
int32_t FindFirst(const QString& Path, int32_t Attr, TSearchRec& F);
int32_t FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);
