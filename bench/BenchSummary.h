#pragma once
// What every benchmark program shares: the resident memory a piece of work
// adds, measured in a fresh child process, and the summary that prints each
// figure of Tessaral beside the peer's with their ratio.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Resident set size in bytes, from /proc/self/statm.
inline int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Prints the resident bytes that Work adds, per item, as a child process's
// answer (Work returns the number of items it made).
template <typename Work>
int PrintResidentBytesPerItem(Work&& work)
{
    malloc_trim(0);
    const int64_t before = ResidentBytes();
    const double items = double(work());
    malloc_trim(0);
    const int64_t after = ResidentBytes();
    std::printf("%.1f\n", double(after - before) / items);
    return 0;
}

// Runs this program again with Arguments and reads the number it prints
// (-1 when it failed).
inline double RunChild(const char* self, const QStringList& arguments)
{
    QProcess child;
    child.start(QString::fromLocal8Bit(self), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble();
}

// Keeps every run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Time per iteration in the benchmark's unit, by benchmark name.
    std::map<std::string, double> times;

    // The time of the benchmark Name (0 when it did not run).
    double Time(const std::string& Name) const
    {
        auto it = times.find(Name);
        return it == times.end() ? 0.0 : it->second;
    }
};

inline void PrintHeader()
{
    std::printf("\n%-34s %14s %14s %8s\n", "task", "Tessaral", "QTreeWidget", "ratio");
}

inline void PrintLine(const char* task, const char* unit, double ours, double peer)
{
    std::printf("%-34s %14.2f %14.2f %8.3f  %s\n", task, ours, peer, peer > 0 ? ours / peer : 0.0, unit);
}

} // namespace bench
