#pragma once
// What every benchmark program shares: the resident memory a piece of work
// adds, measured in a fresh child process, the figures of every repetition,
// and the summary that prints each figure of Tessaral beside the peer's
// with the median and the minimum of their ratio.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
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

// Runs this program again once per list of arguments, the runs side by
// side, and reads the number each prints (-1 when it failed).
inline std::vector<double> RunChildren(const char* self, const std::vector<QStringList>& runs)
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QStringList& arguments : runs) {
        children.push_back(std::make_unique<QProcess>());
        children.back()->start(QString::fromLocal8Bit(self), arguments);
    }
    std::vector<double> answers;
    for (const auto& child : children) {
        const bool ok = child->waitForFinished(600000) && child->exitCode() == 0;
        answers.push_back(ok ? QString::fromLatin1(child->readAllStandardOutput()).trimmed().toDouble() : -1);
    }
    return answers;
}

inline double RunChild(const char* self, const QStringList& arguments)
{
    return RunChildren(self, {arguments}).front();
}

// Seconds on the monotonic clock.
inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// While it lives, a profiler that listens on the control fifo named by
// TESSARAL_PERF_CTL records (perf record --control=fifo:PATH -D -1 ...):
// the benchmarks hold one around Tessaral's side only, so a profile of a
// run shows Tessaral's costs without the peer's or the fixture's.
class ProfiledSide {
public:
    ProfiledSide() { Tell("enable\n"); }
    ~ProfiledSide() { Tell("disable\n"); }
    ProfiledSide(const ProfiledSide&) = delete;
    ProfiledSide& operator=(const ProfiledSide&) = delete;

private:
    static void Tell(const char* command)
    {
        static const QByteArray fifo = qgetenv("TESSARAL_PERF_CTL");
        if (fifo.isEmpty())
            return;
        if (FILE* control = std::fopen(fifo.constData(), "w")) {
            std::fputs(command, control);
            std::fclose(control);
        }
    }
};

// Repetitions of every task measured side by side.
constexpr int kRepetitions = 5;

// The samples of one figure, one per repetition.
using Samples = std::vector<double>;

inline double Median(Samples values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Samples in seconds as milliseconds.
inline Samples Milliseconds(Samples seconds)
{
    for (double& v : seconds)
        v *= 1000;
    return seconds;
}

// Keeps the figures of every repetition: the real time per iteration as
// "time" and every counter under its own name.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            auto& figures = samples[run.run_name.function_name];
            figures["time"].push_back(run.GetAdjustedRealTime());
            for (const auto& [name, counter] : run.counters)
                figures[name].push_back(counter.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The samples of Figure in the benchmark Name (empty when it did not run).
    Samples Figure(const std::string& Name, const std::string& Figure = "time") const
    {
        auto benchmark = samples.find(Name);
        if (benchmark == samples.end())
            return {};
        auto figure = benchmark->second.find(Figure);
        return figure == benchmark->second.end() ? Samples() : figure->second;
    }

    // The median time per iteration of the benchmark Name, in its unit (0
    // when it did not run).
    double Time(const std::string& Name) const { return Median(Figure(Name)); }

private:
    std::map<std::string, std::map<std::string, Samples>> samples;
};

inline void PrintHeader()
{
    std::printf("\n%-34s %14s %14s %8s\n", "task", "Tessaral", "QTreeWidget", "ratio");
}

inline void PrintLine(const char* task, const char* unit, double ours, double peer)
{
    std::printf("%-34s %14.2f %14.2f %8.3f  %s\n", task, ours, peer, peer > 0 ? ours / peer : 0.0, unit);
}

// What a line of the summary must reach.
struct Goal {
    enum Kind { None, RatioAtMost, OursAtMost };
    Kind kind = None;
    double limit = 0;

    static Goal Ratio(double limit) { return {RatioAtMost, limit}; }
    // Every repetition of Tessaral's figure at most Limit.
    static Goal Ours(double limit) { return {OursAtMost, limit}; }
};

// The summary table: per task, the medians of Tessaral's and the peer's
// figures, the median and the minimum of their ratio taken repetition by
// repetition, the goal and whether the median ratio (or, for a goal on
// Tessaral's own figure, its worst repetition) meets it.
class SummaryTable {
public:
    // A task with no peer (an empty Peer and PeerSamples) shows Tessaral's
    // figure against its goal alone.
    void Line(const std::string& task, const std::string& peer, const std::string& unit, const Samples& ours,
              const Samples& peerSamples, Goal goal = {})
    {
        lines.push_back({task, peer, unit, ours, peerSamples, goal});
    }

    // A task measured side by side in the benchmark Name: Tessaral's time in
    // milliseconds beside the peer's from the counter Peer (seconds).
    void Line(const std::string& task, const std::string& peer, const SummaryReporter& reporter,
              const std::string& name, Goal goal, const std::string& peerFigure = "peer_s")
    {
        Line(task, peer, "ms", reporter.Figure(name), Milliseconds(reporter.Figure(name, peerFigure)), goal);
    }

    void Print() const
    {
        std::printf("\n%-62s %11s  %-40s %11s %7s %7s  %-12s %s\n", "task (medians of the repetitions)", "Tessaral",
                    "peer", "", "ratio", "ratio", "goal", "");
        std::printf("%-62s %11s  %-40s %11s %7s %7s\n", "", "", "", "", "median", "min");
        for (const TLine& l : lines) {
            Samples ratios;
            for (size_t i = 0; i < std::min(l.ours.size(), l.peer.size()); ++i)
                if (l.peer[i] > 0)
                    ratios.push_back(l.ours[i] / l.peer[i]);
            if (l.ours.empty() || (ratios.empty() && !l.peerName.empty())) {
                std::printf("%-62s  not run\n", l.task.c_str());
                continue;
            }
            const double median = ratios.empty() ? 0 : Median(ratios);
            const double least = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
            const double worst = *std::max_element(l.ours.begin(), l.ours.end());
            char goal[32] = "";
            const char* met = "";
            if (l.goal.kind == Goal::RatioAtMost) {
                std::snprintf(goal, sizeof goal, "ratio <= %.2f", l.goal.limit);
                met = median <= l.goal.limit ? "met" : "NOT MET";
            } else if (l.goal.kind == Goal::OursAtMost) {
                std::snprintf(goal, sizeof goal, "<= %g %s", l.goal.limit, l.unit.c_str());
                met = worst <= l.goal.limit ? "met" : "NOT MET";
            }
            std::printf("%-62s %11.2f  %-40s %11.2f %7.3f %7.3f  %-12s %s   (%s, %zu repetitions)\n",
                        l.task.c_str(), Median(l.ours), l.peerName.c_str(), Median(l.peer), median, least, goal, met,
                        l.unit.c_str(), l.ours.size());
        }
        std::fflush(stdout);
    }

private:
    struct TLine {
        std::string task, peerName, unit;
        Samples ours, peer;
        Goal goal;
    };
    std::vector<TLine> lines;
};

} // namespace bench
