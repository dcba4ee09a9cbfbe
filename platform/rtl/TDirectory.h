#pragma once
// Operations on one folder by name; attributes and times in TFileEntry.h.

#include "platform/rtl/TFileEntry.h"

#include "platform/rtl/FileIdentity.h"

#include <QString>
#include <functional>

class TDirectory : public TFileEntry<TFileEntryKind::Directory> {
public:
    // Removes the folder; with Recursive, everything in it first. A symbolic
    // link is removed itself and never entered, at the top as at any depth,
    // and a folder where another file system is mounted stays untouched with
    // all it holds, so nothing outside the folder's own tree is touched. Raises
    // EInOutError naming the first entry that could not be removed, after
    // removing all that could be.
    static void Delete(const QString& Path, bool Recursive = false);
    // Hears the path of an entry that stays, Aside empty; and again, with
    // the path it stays under, of one that could not go back under its name
    // after its check (see CheckedRemoval.h).
    using TKeptEntry = std::function<void(const QString& Path, const QString& Aside)>;
    // The same, removing only the entries (other than folders) whose
    // identity is in Only: what a copy copied, when a move removes its
    // source. Every other entry stays, with the folders it lies in, and Kept
    // hears of it. Stopped, asked before each entry, ends the removal there:
    // what it did not reach stays, with its folders, and that is no failure.
    static void Delete(const QString& Path, const TFileIdentities& Only, const TKeptEntry& Kept,
                       const std::function<bool()>& Stopped = {});
};
