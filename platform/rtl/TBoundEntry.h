#pragma once
// The entry a path named when a command read it, so that a change made
// later reaches that same entry, though another program may have put
// something else, a link among them, in its place meanwhile.

#include "platform/rtl/FileIdentity.h"

#include <QString>
#include <cstdint>

struct TBoundEntry {
    QString Path;
    TFileIdentity Identity; // of the entry itself, a link not followed
    bool Link = false;      // a link then: what it leads to is meant, as named

    // Reads what Path names now (Identity.Size is -1 when nothing).
    static TBoundEntry Of(const QString& Path);
};

// Writes read-only, hidden, system and archive of Attr (as FileSetAttr)
// through a handle on the entry at Entry.Path that does not follow a link,
// and only while that is the bound entry (same device and inode). Returns 0;
// ESTALE when another entry is there now, which is left as it is; ENOENT
// when there is none; or the error number of the change. A bound link is
// written by its path, links followed.
int32_t FileSetAttr(const TBoundEntry& Entry, int32_t Attr);
