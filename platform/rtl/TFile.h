#pragma once
// Operations on one file by name; attributes and times in TFileEntry.h.

#include "platform/rtl/TFileEntry.h"

#include <QString>

class TFile : public TFileEntry<TFileEntryKind::File> {
public:
    // Deletes the file (a symbolic link itself). A file that is already gone
    // is not an error; any other failure, a read-only file included, raises
    // EInOutError with the system's reason.
    static void Delete(const QString& Path);
};
