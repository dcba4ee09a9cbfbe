#pragma once
// Opening a file, folder or link with the program the desktop associates
// with it. The desktop's launcher xdg-open, found on PATH, receives the
// target as its one argument; it is started detached, without a shell, and
// the program it starts outlives the call. It gets this process's
// environment without the program's secrets (PrivateEnvironment.h).

#include "platform/wcl/Messages.h"

#include <QString>
#include <cstdint>

// Show states; the launcher decides how the program appears.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// Failures, as ShellExecuteW reports them.
inline constexpr intptr_t SE_ERR_FNF = 2;
inline constexpr intptr_t SE_ERR_PNF = 3;
inline constexpr intptr_t SE_ERR_OOM = 8;
inline constexpr intptr_t SE_ERR_NOASSOC = 31;

// Operation "open" (or empty) of File, which is
// - an absolute path, or a path relative to Directory (the current folder
//   when Directory is empty): the launcher receives the absolute path, so a
//   name beginning with "-" is never taken for an option; the entry must
//   exist (SE_ERR_FNF);
// - a link ("https://...", "mailto:...", any scheme): the launcher receives
//   it as a URL, the scheme in lower case and blanks percent-encoded.
// Directory, when given, is the launcher's working folder (SE_ERR_PNF when
// missing). Other operations, parameters, and a PATH without the launcher
// give SE_ERR_NOASSOC; a process that cannot be started gives SE_ERR_OOM.
// Returns a value above 32 once the launcher has started. Owner and ShowCmd
// are accepted for the caller's sake and not used.
intptr_t ShellExecuteW(HWND Owner, const QString& Operation, const QString& File, const QString& Parameters,
                       const QString& Directory, int ShowCmd);
