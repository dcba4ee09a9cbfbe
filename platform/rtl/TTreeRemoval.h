#pragma once
// Removes a folder's content depth first through folder handles (see
// TFolderHandle.h): a link met anywhere is removed as an entry and never
// entered, even when it replaces a folder while the walk is under way, and
// a folder where another file system is mounted is never entered, nor
// changed, nor removed: it is reported as a folder that could not be
// removed (EBUSY). Removing an entry needs no permission on the entry
// itself, so no entry's mode or attributes are changed (a file may be
// hard-linked from outside the tree); only a folder being emptied gets its
// owner's permission to change it, until it is done with. The hooks let a
// caller choose what goes, hear of failures, and handle other work or end
// the walk between entries.

#include "platform/rtl/FileIdentity.h"
#include "platform/rtl/TFolderHandle.h"

#include <QByteArray>
#include <functional>

class TTreeRemoval {
public:
    // A checked removal asks Keeps about each entry that is not a folder
    // once it is moved aside from its name (see CheckedRemoval.h): what
    // another program puts under the name meanwhile stays. Without, every
    // entry goes by its name.
    explicit TTreeRemoval(bool Checked = false) : FChecked(Checked) {}
    virtual ~TTreeRemoval() = default;

    // Removes everything inside Folder, not Folder itself. Path names the
    // folder in the failure reports. False, the failure reported, when
    // Folder is the root of a mount and stays as it is.
    bool Empty(const TFolderHandle& Folder, const QByteArray& Path);
    // Removes the entry Name of Parent: a folder with everything inside it,
    // anything else (a link included) itself.
    void Remove(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path);
    // The same for an entry chosen as a folder: a folder, or a link (which
    // goes as itself); anything else that has taken its name stays.
    void RemoveFolder(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path);

protected:
    // Asked in a checked removal before an entry that is not a folder is
    // removed: true keeps it, and with it the folders it lies in (their
    // removal then fails with ENOTEMPTY).
    virtual bool Keeps(const TFileIdentity&, const QByteArray&) { return false; }
    // An entry, checked, that could not go back under its name (another
    // program took it meanwhile, or the rename failed): it stays as Aside,
    // in the same folder.
    virtual void LeftAside(const QByteArray& /*Path*/, const QByteArray& /*Aside*/) {}
    // Asked before each entry: true ends the walk at every depth.
    virtual bool Stopped() { return false; }
    // After each entry, whatever became of it.
    virtual void EntryDone() {}
    // An entry that could not be read, entered or removed (Path names it).
    virtual void Failed(const QByteArray&, int) {}

private:
    // The entry's own status; false, the failure reported, when it has none.
    bool Status(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path, struct stat& St);
    // Empties and removes a folder; false when the entry has turned out to
    // be no folder (something else put another entry in its place), so that
    // the caller judges what its name holds now.
    bool RemoveTree(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path);
    void RemoveEntry(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path);
    // Removes the entry, moved aside from its name, when Goes says so.
    void RemoveWhen(const TFolderHandle& Parent, const QByteArray& Name, const QByteArray& Path,
                    const std::function<bool(const struct stat&)>& Goes);

    bool FChecked;
};
