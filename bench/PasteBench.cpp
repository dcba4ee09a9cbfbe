// Paste in the browser's main window beside `cp`, on the same file system
// with warm caches, each repetition measuring both sides one after the
// other:
//  - one file of 256 MiB, and one of 1 GiB, against `cp FILE TARGET/`;
//  - one file holding a hole of 8 GiB between two pieces of 64 KiB of
//    content, against `cp FILE TARGET/` (which keeps holes);
//  - a folder of 10,000 files of 4 KiB in 1,110 folders below it (ten
//    folders, ten in each, ten in each of those, ten files in each of the
//    last), against `cp -r FOLDER TARGET/`;
//  - Cut of that folder, against `cp -r`, `sync -f` and `rm -rf` of it, with
//    the longest stretch without event handling meanwhile;
//  - Cut of 1,000 selected files of 4 KiB, against `cp -r`, `sync -f` and
//    `rm -rf` of the same files.
// Tessaral's side is the real command: the source row selected in the
// listed source folder and copied (Copy), the target folder listed, then
// timed from Paste until its worker thread has finished (the final refresh
// of the list included), the window's event loop running meanwhile. After
// every run the copy is compared byte for byte with its source (where
// either holds content; elsewhere both are holes), a copy of the file with
// the hole must take no more room on the disk than its source, and the
// target folder is emptied again and its file system synced, untimed. A Cut
// moves a fresh copy of its source, made (and put on the disk) before each
// side's run and not timed; it checks that the source has gone. The
// fixtures are made once under a temporary folder and removed at the end.

#include "BenchFiles.h"
#include "BenchSummary.h"
#include "BrowserWindow.h"

#include "platform/rtl/TThread.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int64_t kBigFile = int64_t(256) << 20;
constexpr int64_t kHugeFile = int64_t(1) << 30;
constexpr int64_t kHole = int64_t(8) << 30;
constexpr int64_t kHolePiece = 64 << 10;
constexpr int kFanOut = 10;
constexpr int64_t kSmallFile = 4096;
constexpr int kSelectedFiles = 1000;

// The sources in "source", and "target", which each run fills and which is
// emptied after it; a Cut moves what "moved" holds, a fresh copy of a source.
struct Fixture : bench::FixtureRoot {
    QString Source = Path("source");
    QString Target = Path("target");
    QString Moved = Path("moved");

    std::string SourceOf(const char* name) const { return bench::Local(Source) + '/' + name; }
    std::string TargetOf(const char* name) const { return bench::Local(Target) + '/' + name; }

    bool Make()
    {
        if (!Dir.isValid() || !bench::MakeFolder(bench::Local(Source)) || !bench::MakeFolder(bench::Local(Target)) ||
            !bench::MakeFolder(bench::Local(Moved)) || !bench::MakeFolder(SourceOf("files")))
            return false;
        if (!bench::WriteFile(SourceOf("big.bin"), kBigFile, 1) || !bench::WriteFile(SourceOf("huge.bin"), kHugeFile, 2) ||
            !bench::WriteSparseFile(SourceOf("hole.bin"), kHolePiece, kHole, 3))
            return false;
        char name[32];
        for (int i = 0; i < kSelectedFiles; ++i) {
            std::snprintf(name, sizeof name, "/file %04d.dat", i);
            if (!bench::WriteFile(SourceOf("files") + name, kSmallFile, 7 + unsigned(i)))
                return false;
        }
        return MakeTree(SourceOf("tree"), 3);
    }

    // Depth levels of FanOut folders below Path, FanOut files in each of
    // the deepest.
    bool MakeTree(const std::string& path, int depth)
    {
        static unsigned seed = 0;
        if (!bench::MakeFolder(path))
            return false;
        char name[32];
        for (int i = 0; i < kFanOut; ++i) {
            std::snprintf(name, sizeof name, depth ? "/folder %d" : "/file %d.dat", i);
            if (depth ? !MakeTree(path + name, depth - 1) : !bench::WriteFile(path + name, kSmallFile, ++seed))
                return false;
        }
        return true;
    }
};

Fixture* gFixture = nullptr;
bench::TessaralWindow* gWindow = nullptr;

// What one Paste in the window cost: its time, and the longest stretch
// without event handling meanwhile (on the clock and in processor time).
struct PasteRun {
    double Seconds = -1;
    double Stall = 0;
    double StallCpu = 0;
};

// Paste into the target folder in the main window: the copy list made by
// Copy (or Cut) of the row Name of the folder From (of every row when Name
// is empty), the target listed; the seconds from Paste until its worker has
// finished, -1 when it could not run.
PasteRun PasteInTessaral(const QString& from, const QString& name, bool cut = false)
{
    TFrmSFTP* form = FrmSFTP;
    gWindow->List(from);
    TTreeListItems* rows = gWindow->View()->Items();
    form->FocusedView = 1;
    if (name.isEmpty())
        form->AcSelectAllExecute(nullptr);
    for (int i = 0; i < rows->Count() && !name.isEmpty(); ++i)
        if (rows->Items(i)->Text() == name)
            gWindow->View()->SetSelected(rows->Items(i));
    if (cut)
        form->AcCutExecute(nullptr);
    else
        form->AcCopyExecute(nullptr);
    if (form->FilesForCopy.empty() || (!name.isEmpty() && form->FilesForCopy.size() != 1))
        return {};
    gWindow->List(gFixture->Target);
    QApplication::processEvents();

    // The window's message loop runs while the worker copies; a timer looks
    // for its end every millisecond.
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    bench::InputGapMeter gaps;
    bench::ProfiledSide profiled;
    const double start = bench::Now();
    gaps.Start();
    form->AcPasteExecute(nullptr);
    TThread* worker = form->FActivityDialogThread;
    if (!worker)
        return {};
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (worker->Finished() || bench::Now() - start > 600)
            loop.quit();
    });
    poll.start();
    loop.exec();
    PasteRun run;
    run.Stall = gaps.Stop();
    run.StallCpu = gaps.LongestProcessorTime();
    if (worker->Finished() && form->FilesForCopy.empty())
        run.Seconds = bench::Now() - start;
    return run;
}

double CopyWithCp(const std::vector<std::string>& arguments)
{
    const double start = bench::Now();
    return bench::RunProgram(arguments) ? bench::Now() - start : -1;
}

// Whether the copy Target holds what Source holds, and takes no more room
// on the disk than it, give or take a little.
bool SameCopy(const std::string& source, const std::string& target)
{
    return bench::SameTree(source, target) &&
           bench::RoomOnDisk(target) <= std::max<int64_t>(2 * bench::RoomOnDisk(source), 1 << 20);
}

// One repetition: Tessaral's Paste of the source entry Name, then cp with
// Arguments, each copy compared with its source and removed again.
void PasteBeside(benchmark::State& state, const char* name, const std::vector<std::string>& arguments)
{
    const std::string source = gFixture->SourceOf(name);
    const std::string target = gFixture->TargetOf(name);
    // Each side starts with nothing of the other's copy waiting to be
    // written: the file system's writes of one side's gigabyte would slow
    // the other.
    const auto emptyTarget = [] {
        bench::EmptyFolder(bench::Local(gFixture->Target));
        bench::SyncFileSystemOf(bench::Local(gFixture->Target));
    };
    for (auto _ : state) {
        emptyTarget();
        const double ours = PasteInTessaral(gFixture->Source, QString::fromLocal8Bit(name)).Seconds;
        const bool oursSame = SameCopy(source, target);
        emptyTarget();
        const double peer = CopyWithCp(arguments);
        const bool peerSame = SameCopy(source, target);
        bench::EmptyFolder(bench::Local(gFixture->Target));
        if (ours < 0 || peer < 0 || !oursSame || !peerSame) {
            state.SkipWithError(ours < 0 || peer < 0 ? "a copy did not run to its end"
                                                     : "a copy differs from its source");
            break;
        }
        state.counters["peer_s"] = peer;
        state.SetIterationTime(ours);
    }
}

void PasteFile(benchmark::State& state, const char* name)
{
    PasteBeside(state, name, {"cp", gFixture->SourceOf(name), bench::Local(gFixture->Target) + '/'});
}

void PasteBigFile(benchmark::State& state) { PasteFile(state, "big.bin"); }
void PasteHugeFile(benchmark::State& state) { PasteFile(state, "huge.bin"); }
void PasteHole(benchmark::State& state) { PasteFile(state, "hole.bin"); }

void PasteTree(benchmark::State& state)
{
    PasteBeside(state, "tree", {"cp", "-r", gFixture->SourceOf("tree"), bench::Local(gFixture->Target) + '/'});
}

// A fresh copy of the source entry Name (every entry of it when All) in
// the folder a Cut moves from, put on the disk so that neither side's sync
// waits for the fixture's writes; whether it was made.
bool FreshToMove(const char* name, bool all)
{
    bench::EmptyFolder(bench::Local(gFixture->Moved));
    const std::string source = gFixture->SourceOf(name) + (all ? "/." : "");
    const std::string moved = bench::Local(gFixture->Moved) + (all ? "" : "/");
    return bench::RunProgram({"cp", "-r", source, moved}) && bench::RunProgram({"sync", "-f", moved});
}

// The paths of what the folder a Cut moves from holds.
std::vector<std::string> ToMove()
{
    std::vector<std::string> paths;
    for (const std::string& entry : bench::Names(bench::Local(gFixture->Moved)))
        paths.push_back(bench::Local(gFixture->Moved) + '/' + entry);
    return paths;
}

// One repetition of a Cut: Tessaral's Cut and Paste of the source entry
// Name (of every entry of it when All) from a fresh copy, then the same
// moved with `cp -r`, `sync -f` and `rm -rf`; each result compared with
// the source, the moved copy gone.
void CutBeside(benchmark::State& state, const char* name, bool all)
{
    const std::string source = gFixture->SourceOf(name);
    const std::string target = all ? bench::Local(gFixture->Target) : gFixture->TargetOf(name);
    const std::string targetFolder = bench::Local(gFixture->Target);
    auto movedAway = [] { return bench::Names(bench::Local(gFixture->Moved)).empty(); };
    for (auto _ : state) {
        bench::EmptyFolder(targetFolder);
        if (!FreshToMove(name, all)) {
            state.SkipWithError("the files to move could not be made");
            break;
        }
        const PasteRun ours =
            PasteInTessaral(gFixture->Moved, all ? QString() : QString::fromLocal8Bit(name), true);
        const bool oursSame = bench::SameTree(source, target) && movedAway();
        bench::EmptyFolder(targetFolder);
        if (!FreshToMove(name, all)) {
            state.SkipWithError("the files to move could not be made");
            break;
        }
        const std::vector<std::string> paths = ToMove();
        std::vector<std::string> copy{"cp", "-r"}, remove{"rm", "-rf"};
        copy.insert(copy.end(), paths.begin(), paths.end());
        copy.push_back(targetFolder + '/');
        remove.insert(remove.end(), paths.begin(), paths.end());
        const double start = bench::Now();
        const bool peerRan = bench::RunProgram(copy) && bench::RunProgram({"sync", "-f", targetFolder}) &&
                             bench::RunProgram(remove);
        const double peer = peerRan ? bench::Now() - start : -1;
        const bool peerSame = bench::SameTree(source, target) && movedAway();
        bench::EmptyFolder(targetFolder);
        if (ours.Seconds < 0 || peer < 0 || !oursSame || !peerSame) {
            state.SkipWithError(ours.Seconds < 0 || peer < 0 ? "a move did not run to its end"
                                                             : "a move differs from its source or left it");
            break;
        }
        state.counters["peer_s"] = peer;
        state.counters["stall_s"] = ours.Stall;
        state.counters["stall_cpu_s"] = ours.StallCpu;
        state.SetIterationTime(ours.Seconds);
    }
}

void CutTree(benchmark::State& state)
{
    CutBeside(state, "tree", false);
}

void CutSelectedFiles(benchmark::State& state)
{
    CutBeside(state, "files", true);
}

const char* const kBig = "Paste256MiBFile/Tessaral+cp";
const char* const kHuge = "Paste1GiBFile/Tessaral+cp";
const char* const kHoleName = "Paste8GiBHole/Tessaral+cp";
const char* const kTree = "Paste10000FilesIn1110Folders/Tessaral+cp-r";
const char* const kCutTree = "Cut10000FilesIn1110Folders/Tessaral+cp-r,sync,rm-rf";
const char* const kCutFiles = "Cut1000SelectedFiles/Tessaral+cp-r,sync,rm-rf";

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    Fixture fixture;
    if (!fixture.Make())
        return bench::Program::Fail("the files to copy");
    gFixture = &fixture;
    bench::SummaryReporter reporter;
    {
        bench::TessaralWindow window;
        gWindow = &window;
        program.Run(reporter, {{kBig, PasteBigFile},
                               {kHuge, PasteHugeFile},
                               {kHoleName, PasteHole},
                               {kTree, PasteTree},
                               {kCutTree, CutTree},
                               {kCutFiles, CutSelectedFiles}});
        gWindow = nullptr;
    }

    bench::SummaryTable table;
    table.Line("Paste one 256 MiB file, until the worker has ended", "cp FILE TARGET/", reporter, kBig,
               bench::Goal::Ratio(1.5));
    table.Line("Paste one 1 GiB file, until the worker has ended", "cp FILE TARGET/", reporter, kHuge,
               bench::Goal::Ratio(1.5));
    table.Line("Paste a file holding a hole of 8 GiB", "cp FILE TARGET/", reporter, kHoleName, bench::Goal::Ratio(2));
    table.Line("Paste 10,000 files of 4 KiB in 1,110 folders", "cp -r FOLDER TARGET/", reporter, kTree,
               bench::Goal::Ratio(2));
    table.Line("Cut of those 10,000 files in 1,110 folders", "cp -r, sync -f, rm -rf", reporter, kCutTree, {});
    table.Line("longest stretch without event handling meanwhile", "", "ms",
               bench::Milliseconds(reporter.Figure(kCutTree, "stall_s")), {}, bench::Goal::Ours(100));
    table.Line("same, in processor time of the window's thread", "", "ms",
               bench::Milliseconds(reporter.Figure(kCutTree, "stall_cpu_s")), {}, bench::Goal::Ours(100));
    table.Line("Cut of 1,000 selected files of 4 KiB", "cp -r, sync -f, rm -rf", reporter, kCutFiles,
               bench::Goal::Ratio(2));
    table.Line("longest stretch without event handling meanwhile", "", "ms",
               bench::Milliseconds(reporter.Figure(kCutFiles, "stall_s")), {});
    table.Print();
    return 0;
}
