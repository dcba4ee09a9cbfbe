#pragma once
// Symbolic links as entries of their own: copying a link without entering
// what it leads to, and the real place a path leads to.

#include "platform/rtl/FileIdentity.h"

#include <QByteArray>
#include <QString>

class TFolderHandle;

// Whether Path names a symbolic link itself, whether it leads anywhere or
// not.
bool IsSymLink(const QString& Path);

// Makes NewLink a symbolic link holding the same text as the link Link, so
// a relative link keeps leading relative to its new place. The link is made
// under a temporary name beside NewLink and put in place as a file copy is:
// only while NewLink's name holds Expected (its Size -1: nothing)
// unchanged; false, with nothing made, when it holds anything else. A
// folder under the name is never replaced; a link is, whatever it leads to.
// Raises EInOutError "Cannot copy link "<Link>" to "<NewLink>". <reason>",
// or as RaiseKeptAside does.
[[nodiscard]] bool PlaceSymLinkCopy(const QString& Link, const QString& NewLink, const TFileIdentity& Expected);
// The same for the link Name of the open folder From, copied under the same
// name into the open folder To; Link and NewLink are their paths, for the
// message.
[[nodiscard]] bool PlaceSymLinkCopy(const TFolderHandle& From, const TFolderHandle& To, const QByteArray& Name,
                                    const TFileIdentity& Expected, const QString& Link, const QString& NewLink);

// The absolute path of an existing entry with every symbolic link, "." and
// ".." resolved; empty when the path leads nowhere.
QString RealPath(const QString& Path);
