// Paste in the browser's main window beside `cp`, on the same file system
// with warm caches, each repetition measuring both sides one after the
// other:
//  - one file of 256 MiB, and one of 1 GiB, against `cp FILE TARGET/`;
//  - one file holding a hole of 8 GiB between two pieces of 64 KiB of
//    content, against `cp FILE TARGET/` (which keeps holes);
//  - a folder of 10,000 files of 4 KiB in 1,110 folders below it (ten
//    folders, ten in each, ten in each of those, ten files in each of the
//    last), against `cp -r FOLDER TARGET/`.
// Tessaral's side is the real command: the source row selected in the
// listed source folder and copied (Copy), the target folder listed, then
// timed from Paste until its worker thread has finished (the final refresh
// of the list included), the window's event loop running meanwhile. After
// every run the copy is compared byte for byte with its source (where
// either holds content; elsewhere both are holes), a copy of the file with
// the hole must take no more room on the disk than its source, and the
// target folder is emptied again and its file system synced, untimed. The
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

// The sources in "source", and "target", which each run fills and which is
// emptied after it.
struct Fixture : bench::FixtureRoot {
    QString Source = Path("source");
    QString Target = Path("target");

    std::string SourceOf(const char* name) const { return bench::Local(Source) + '/' + name; }
    std::string TargetOf(const char* name) const { return bench::Local(Target) + '/' + name; }

    bool Make()
    {
        if (!Dir.isValid() || !bench::MakeFolder(bench::Local(Source)) || !bench::MakeFolder(bench::Local(Target)))
            return false;
        if (!bench::WriteFile(SourceOf("big.bin"), kBigFile, 1) || !bench::WriteFile(SourceOf("huge.bin"), kHugeFile, 2) ||
            !bench::WriteSparseFile(SourceOf("hole.bin"), kHolePiece, kHole, 3))
            return false;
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

// Paste of the source entry Name into the target folder in the main
// window: the copy list made by Copy of the entry's row, the target listed;
// the seconds from Paste until its worker has finished, or -1 when it could
// not run.
double PasteInTessaral(const QString& name)
{
    TFrmSFTP* form = FrmSFTP;
    gWindow->List(gFixture->Source);
    TTreeListItems* rows = gWindow->View()->Items();
    for (int i = 0; i < rows->Count(); ++i)
        if (rows->Items(i)->Text() == name)
            gWindow->View()->SetSelected(rows->Items(i));
    form->FocusedView = 1;
    form->AcCopyExecute(nullptr);
    if (form->FilesForCopy.size() != 1)
        return -1;
    gWindow->List(gFixture->Target);
    QApplication::processEvents();

    // The window's message loop runs while the worker copies; a timer looks
    // for its end every millisecond.
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    bench::ProfiledSide profiled;
    const double start = bench::Now();
    form->AcPasteExecute(nullptr);
    TThread* worker = form->FActivityDialogThread;
    if (!worker)
        return -1;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (worker->Finished() || bench::Now() - start > 600)
            loop.quit();
    });
    poll.start();
    loop.exec();
    const double seconds = bench::Now() - start;
    return worker->Finished() && form->FilesForCopy.empty() ? seconds : -1;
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
        const double ours = PasteInTessaral(QString::fromLocal8Bit(name));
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

const char* const kBig = "Paste256MiBFile/Tessaral+cp";
const char* const kHuge = "Paste1GiBFile/Tessaral+cp";
const char* const kHoleName = "Paste8GiBHole/Tessaral+cp";
const char* const kTree = "Paste10000FilesIn1110Folders/Tessaral+cp-r";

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
        program.Run(reporter, {{kBig, PasteBigFile}, {kHuge, PasteHugeFile}, {kHoleName, PasteHole}, {kTree, PasteTree}});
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
    table.Print();
    return 0;
}
