#pragma once
// File and folder operations by name. Names reach the system byte for byte
// (see FileName.h); the boolean operations leave errno set when they fail.

#include <QByteArray>
#include <QString>

class TFolderHandle;

// Existence tests, following symbolic links: FileExists is true for any
// entry that is not a folder, DirectoryExists for a folder.
bool FileExists(const QString& FileName);
bool DirectoryExists(const QString& Directory);

// Deletes a file, or a symbolic link itself. A folder is refused, and so is
// a read-only file (no owner write permission), as on the original platform.
bool DeleteFile(const QString& FileName);
// The same for the entry Name (one name, the system's bytes) of an open
// folder.
bool DeleteFileAt(const TFolderHandle& Folder, const QByteArray& Name);

// Removes an empty folder; a symbolic link to a folder is removed itself,
// never its target.
bool RemoveDir(const QString& Dir);

bool CreateDir(const QString& Dir);
// Creates a folder or raises EInOutError with the system's reason.
void MkDir(const QString& Dir);
// Creates a folder together with its missing parents; true when it exists
// on return.
bool ForceDirectories(const QString& Dir);

// Gives an entry a new name or place on the same file system; an existing
// entry under the new name is never replaced (the move fails instead).
bool MoveFileW(const QString& ExistingFileName, const QString& NewFileName);
bool RenameFile(const QString& OldName, const QString& NewName);
