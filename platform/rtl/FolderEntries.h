#pragma once
// The entries of an open folder with what a copy needs to know of each:
// whether it is a folder, a link to one, or anything else.

#include "platform/rtl/TFolderHandle.h"

#include <QByteArray>
#include <QString>
#include <vector>

class TFindMask;

enum class TFolderEntryKind {
    File,         // anything that is not a folder; a link to a file or to nothing too
    Folder,       // a folder itself
    LinkToFolder, // a symbolic link that leads to a folder
};

struct TFolderEntry {
    QByteArray Bytes; // the name as the system holds it
    QString Name;
    TFolderEntryKind Kind;
    bool Link = false; // a symbolic link itself, when the folder was read
};

// Every entry but "." and ".." whose name passes Mask, in the order the
// system lists them. False, with errno set, when the folder could not be
// read to its end; the entries read before stay in Entries.
bool ReadFolderEntries(const TFolderHandle& Folder, const TFindMask& Mask, std::vector<TFolderEntry>& Entries);
