#pragma once
// The lock that the processes using one database file share: an advisory
// lock (flock) on a lock file beside the database, "<file>-lock". An open
// database holds it shared; creating and converting the file hold it
// exclusively from the check to the rename. So a file is never replaced
// under another process's connection, and two conversions never run at
// once. A wait for the lock is bounded; past the bound EDatabaseError says
// another program holds the database.
//
// Within one process the lock is taken once per file and counted: while
// the process holds it exclusively it may open the database as well. An
// exclusive request while the process has the database open elsewhere
// raises at once, as waiting could never end. The last release removes the
// lock file when no other process holds it.

#include <QString>
#include <functional>
#include <memory>

enum TDbLockMode { dlmShared, dlmExclusive };

inline constexpr int DbLockTimeoutMs = 10000;

class TDbFileLock {
public:
    // Locks the file DatabaseFileName names (the target of a link).
    TDbFileLock(const QString& DatabaseFileName, TDbLockMode Mode, int TimeoutMs = DbLockTimeoutMs);
    ~TDbFileLock();
    TDbFileLock(const TDbFileLock&) = delete;
    TDbFileLock& operator=(const TDbFileLock&) = delete;

    struct TEntry;

private:
    TEntry* FEntry;
    TDbLockMode FMode;
};

// Runs once per lock request that finds the lock held elsewhere and has to
// wait (tests use it to order two processes); empty for none.
void SetDbLockWaitHook(std::function<void()> Hook);
