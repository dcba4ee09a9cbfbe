#pragma once
// Asks for a large buffer that is about to be filled to be backed by large
// pages where the system offers them: filling and then reading it takes
// far fewer page faults, which on some machines cost as much as the copy.
// Only a hint: where it is not taken, nothing changes.

#include <QtGlobal>

void AdviseLargePages(void* Data, qsizetype Size);
