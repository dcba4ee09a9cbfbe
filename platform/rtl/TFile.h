#pragma once
// Operations on one file by name; attributes and times in TFileEntry.h.

#include "platform/rtl/TFileEntry.h"

#include "platform/rtl/CheckedRemoval.h"

#include <QString>
#include <functional>

class TFile : public TFileEntry<TFileEntryKind::File> {
public:
    // Deletes the file (a symbolic link itself). A file that is already gone
    // is not an error; any other failure, a read-only file included, raises
    // EInOutError with the system's reason.
    static void Delete(const QString& Path);
    // Deletes the entry at Path (a link itself) only while Goes, asked about
    // it once it is moved aside from its name, says so (see
    // CheckedRemoval.h); the folder that holds it is reached by its path. A
    // read-only file stays, as with Delete, a failure with EACCES.
    static TCheckedRemoval DeleteIf(const QString& Path, const std::function<bool(const struct stat&)>& Goes);
};
