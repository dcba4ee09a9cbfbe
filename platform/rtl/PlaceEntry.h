#pragma once
// Gives a finished entry (a file written under a temporary name beside its
// target, a link made there) its final name, only while the name still
// holds what the caller expects: nothing, or the very entry it replaces,
// unchanged. Another program may take or change the name at any moment; it
// never loses what it put there.

#include "platform/rtl/FileIdentity.h"

#include <QByteArray>
#include <QString>

enum class TPlacement {
    Placed,
    NameHolds, // something else: nothing was changed
    Failed,    // errno tells why; nothing was changed
};

// Renames Temp to Name inside the open folder DirFd while Name holds
// Expected (its Size -1: nothing), as the same file with the same size and
// modification time. Where the file system has no one-step rename that
// keeps a free name free or swaps two names, the check comes right before
// a plain rename. Path names the target, for the fault hook.
TPlacement PlaceEntry(int DirFd, const QByteArray& Temp, const QByteArray& Name, const TFileIdentity& Expected,
                      const QString& Path);
