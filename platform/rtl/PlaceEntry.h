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
    // The entry took the name, but what another program put there meanwhile
    // could not be put back (errno tells why): it lies under the temporary
    // name now, which must stay.
    KeptAside,
};

// Renames Temp to Name inside the open folder DirFd while Name holds
// Expected (its Size -1: nothing), as the same file with the same size and
// modification time. Where the file system has no one-step rename that
// keeps a free name free or swaps two names, the check comes right before
// a plain rename. Path names the target, for the fault hook.
TPlacement PlaceEntry(int DirFd, const QByteArray& Temp, const QByteArray& Name, const TFileIdentity& Expected,
                      const QString& Path);

// Raises EInOutError for KeptAside: Path holds the new entry, and what
// another program put there is kept under the temporary name Temp beside
// it. Error is why it could not go back.
[[noreturn]] void RaiseKeptAside(const QString& Path, const QByteArray& Temp, int Error);
