#pragma once
// The folder walk of Delete and Properties: every entry of one folder,
// hidden and system entries included, with window messages handled after
// each entry, so that the working panel's Stop is heard; the stop flag
// ends the walk before its next entry.

#include "platform/rtl/FindFile.h"

#include <QString>
#include <functional>

// Calls Visit with each entry but "." and ".." and its full path. A folder
// that cannot be enumerated visits nothing.
void WalkLocalFolder(const QString& DirPath, const std::function<void(const TSearchRec& Entry, const QString& Path)>& Visit);
