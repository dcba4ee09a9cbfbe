#pragma once
// Removes an entry of an open folder only while it is what a check wants
// gone, though another program may change the name between any two calls:
// the entry is first taken from its name in one step, moved aside under a
// free temporary name in the same folder, and checked there; then it goes,
// or goes back under its name. What another program puts under the name
// meanwhile is never touched. An entry that cannot go back (another program
// took the name again meanwhile, or the rename fails) stays under the
// temporary name, and the caller is told which.

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/stat.h>

class TFolderHandle;

struct TCheckedRemoval {
    enum TResult {
        Removed,
        Kept,   // the check kept it
        Gone,   // nothing had the name
        Failed, // Error tells why
    };
    TResult Result = Failed;
    int Error = 0;
    // Not empty when a kept or failed entry could not go back under its
    // name: the name it stays under, in the same folder.
    QByteArray Aside;
};

// Removes the entry Name of Folder when Goes, asked about its status (a
// link not followed), says so. Where the file system cannot move a name
// aside only onto a free name, the check comes right before a removal by
// the name. Path names the entry, for the fault hook.
TCheckedRemoval RemoveChecked(const TFolderHandle& Folder, const QByteArray& Name,
                              const std::function<bool(const struct stat&)>& Goes, const QString& Path);
