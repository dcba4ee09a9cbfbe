#pragma once
// The program's command line as the system started it.

#include <QString>

// Index 0: the executable's full path, as the system reports it (links
// resolved). Index 1 and on: the arguments. Empty for an index out of range.
// Names pass byte for byte (see FileName.h).
QString ParamStr(int Index);
