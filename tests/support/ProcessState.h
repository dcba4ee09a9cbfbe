#pragma once
// What a test may change in its process and must give back: the current
// folder, the environment, the file mode mask, the resource limits and the
// signal dispositions. Taken before a test and compared after it, so that
// no test depends on what an earlier one in the same process left behind.

#include <QByteArray>
#include <QStringList>

#include <map>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

class TProcessState {
public:
    static TProcessState Take();

    // What differs in Now from this state, one line each (empty when
    // nothing does).
    QStringList Differences(const TProcessState& Now) const;
    // Sets the process back to this state.
    void Restore() const;

private:
    struct TDisposition {
        bool Known = false;
        struct sigaction Action {};
    };

    QByteArray FCurrentFolder;
    std::map<QByteArray, QByteArray> FEnvironment;
    mode_t FMask = 0;
    std::vector<rlimit> FLimits;
    std::vector<TDisposition> FSignals;
};
