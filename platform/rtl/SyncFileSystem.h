#pragma once
// Puts on the disk what has been written to the file system that holds
// Path: the bytes of files and the names they were given. A move removes
// its source only after this, so that a power cut soon after cannot leave
// neither the source nor a whole copy.

#include <QString>

// 0, or the system's error number.
int SyncFileSystemOf(const QString& Path);
