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

    QString Name;
    int32_t ExcludeAttr = 0;

    // The entry's attributes, size and times are read from the system the
    // first time one of them is asked for, relative to the open folder, so a
    // walk that needs only names and kinds reads nothing but the folder. Ask
    // before the next FindNext or FindClose. An entry that can no longer be
    // read (removed since the folder was read) has size 0, time 0 and only
    // the attributes its kind and name give.
    int32_t Attr() const;
    int64_t Size() const;
    // The exact last-write time in local time, whatever its year; 0 when it
    // cannot be read. There is no packed form here: it cannot hold a time
    // before 1980 or after 2107, and a listing must show every entry's own.
    TDateTime TimeStamp() const;
    // Attr's faDirectory and faSymLink alone, from the type the folder
    // itself records where it records one (a link is still followed to
    // tell a link to a folder).
    int32_t KindAttr() const;

    std::unique_ptr<TSearchState> FindHandle;
};

// Path is a folder followed by "/" and a mask: "*" or "*.*" take every
// entry, otherwise "*" stands for any run of characters and "?" for one
// (case-sensitive). Entries with hidden, system or directory attributes are
// reported only when Attr admits them (faAnyFile admits all; any other Attr
// reads each entry's attributes at once to filter them, and skips entries
// removed since the folder was read). Size, time and attributes follow
// symbolic links; a dangling link is reported as itself.
// Returns 0 when an entry was found, else an error number (ENOENT when there
// are no more entries); the enumeration ends at its first failure.
int32_t FindFirst(const QString& Path, int32_t Attr, TSearchRec& F);
int32_t FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);
