// Search in the browser's main window beside `find -name`, over a folder of
// 100,000 entries (1,000 folders holding 99 files each, the files numbered
// f0000000.txt to f0098999.txt) and over one of 1,000,000 entries (1,000
// folders holding 999 files each, f0000000.txt to f0998999.txt). Each
// repetition measures both sides one after the other, for a pattern with
// few hits (f00000*, 100 files) and one with many (*8.txt, a tenth of the
// files), and over folders holding one subfolder of 100,000 and of
// 1,000,000 files named file0000000 on, searched for file* (every file a
// hit, in the order the disk gives their names, so that each hit lands
// anywhere in the sorted result list):
//  - Tessaral: the real Search command on the listed folder, its prompt
//    answered with the pattern and "Include subdirectories" ticked; timed
//    from the click on OK until the result window has painted its list;
//  - the peer: `find FOLDER -name PATTERN`, its output read to the end.
// Both sides must report the same number of hits; the longest stretch
// without event handling while Tessaral searches one subfolder is kept too.
// The folders are made once, when first searched, under a temporary folder
// and removed at the end.

#include "BenchFiles.h"
#include "BenchSummary.h"
#include "BrowserWindow.h"

#include "app/UResult.h"
#include "app/USearch.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TEdit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 99;
constexpr int kMillionFilesPerFolder = 999;
// A Search over a million entries takes seconds on each side.
constexpr int kMillionRepetitions = 3;
constexpr int kSubfolderHits = 100000;
constexpr int kMillionSubfolderHits = 1000000;

struct Fixture : bench::FixtureRoot {
    QString Folder = Path("search");
    QString Million = Path("million");
    QString OneSubfolder = Path("one");
    QString MillionInOneSubfolder = Path("onemillion");

    // Each folder is made when a row first searches it: a run of a few
    // rows makes only theirs.
    std::set<QString> Made;

    bool Ready(const QString& Path)
    {
        if (Made.count(Path))
            return true;
        const bool made = Path == Folder         ? MakeTree(Folder, kFilesPerFolder)
                          : Path == Million      ? MakeTree(Million, kMillionFilesPerFolder)
                          : Path == OneSubfolder ? MakeSubfolder(OneSubfolder, kSubfolderHits)
                                                 : MakeSubfolder(MillionInOneSubfolder, kMillionSubfolderHits);
        if (made)
            Made.insert(Path);
        return made;
    }

    // Path holding the one folder "sub" of Files empty files.
    static bool MakeSubfolder(const QString& Path, int Files)
    {
        const std::string folder = bench::Local(Path) + "/sub";
        if (!bench::MakeFolder(bench::Local(Path)) || !bench::MakeFolder(folder))
            return false;
        char name[64];
        for (int f = 0; f < Files; ++f) {
            std::snprintf(name, sizeof name, "/file%07d", f);
            if (!bench::WriteFile(folder + name, 0))
                return false;
        }
        return true;
    }

    // kFolders folders of Files empty files each below Path, the files
    // numbered across the folders.
    static bool MakeTree(const QString& Path, int Files)
    {
        const std::string root = bench::Local(Path);
        if (!bench::MakeFolder(root))
            return false;
        char name[64];
        for (int d = 0; d < kFolders; ++d) {
            std::snprintf(name, sizeof name, "/d%03d", d);
            const std::string folder = root + name;
            if (!bench::MakeFolder(folder))
                return false;
            for (int f = 0; f < Files; ++f) {
                std::snprintf(name, sizeof name, "/f%07d.txt", d * Files + f);
                if (!bench::WriteFile(folder + name, 0))
                    return false;
            }
        }
        return true;
    }
};

Fixture* gFixture = nullptr;

// One Search with Pattern in the main window; the seconds from OK until the
// result window's list has painted, and the number of rows it shows.
double SearchInTessaral(const QString& pattern, int& hits)
{
    double start = 0;
    double end = -1;
    // The prompt, once it shows, gets the pattern, the ticked box and a
    // click on OK.
    QTimer prompt;
    prompt.setInterval(1);
    QObject::connect(&prompt, &QTimer::timeout, [&] {
        if (!FrmSearch || !FrmSearch->Visible())
            return;
        prompt.stop();
        FrmSearch->EdSearch->SetText(pattern);
        FrmSearch->CBSubDir->SetChecked(true);
        start = bench::Now();
        QTest::mouseClick(FrmSearch->BOK->Widget(), Qt::LeftButton);
    });
    // The result window, once its list has painted, is closed.
    bench::PaintCounter resultPaints(FrmResult->TreeListViewResult->Widget());
    QTimer result;
    result.setInterval(1);
    QObject::connect(&result, &QTimer::timeout, [&] {
        if (start == 0 || resultPaints.Paints == 0 || !FrmResult->Visible())
            return;
        result.stop();
        end = resultPaints.LastPainted;
        hits = FrmResult->TreeListViewResult->Items()->Count();
        FrmResult->Close();
    });
    prompt.start();
    result.start();
    {
        bench::ProfiledSide profiled;
        FrmSFTP->AcSearchExecute(nullptr);
    }
    return end < 0 ? -1 : end - start;
}

int Lines(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), '\n'));
}

// Each repetition searches Folder, listed in the main window first; with
// Gaps, the longest stretch without event handling is kept too.
void Search(benchmark::State& state, const QString& folder, const char* pattern, int expected, bool gaps = false)
{
    if (!gFixture->Ready(folder)) {
        state.SkipWithError("cannot make the folder to search");
        return;
    }
    if (FrmSFTP->GetLocalRootDir() != folder + QLatin1Char('/')) {
        FrmSFTP->OpenLocalDir(folder, QString());
        QApplication::processEvents();
    }
    FrmSFTP->FocusedView = 1;
    const std::string local = bench::Local(folder);
    bench::InputGapMeter meter;
    for (auto _ : state) {
        int hits = 0;
        if (gaps)
            meter.Start();
        const double ours = SearchInTessaral(QString::fromLatin1(pattern), hits);
        if (gaps) {
            state.counters["stall_s"] = meter.Stop();
            state.counters["stall_cpu_s"] = meter.LongestProcessorTime();
        }
        std::string found;
        const double start = bench::Now();
        const bool ran = bench::RunProgram({"find", local, "-name", pattern}, &found);
        const double peer = bench::Now() - start;
        if (ours < 0 || !ran || hits != expected || Lines(found) != expected) {
            state.SkipWithError("a search did not find every match");
            break;
        }
        state.counters["peer_s"] = peer;
        state.counters["hits"] = hits;
        state.SetIterationTime(ours);
    }
}

void SearchFewHits(benchmark::State& state)
{
    Search(state, gFixture->Folder, "f00000*", 100);
}

void SearchManyHits(benchmark::State& state)
{
    Search(state, gFixture->Folder, "*8.txt", kFolders * kFilesPerFolder / 10);
}

void SearchMillionFewHits(benchmark::State& state)
{
    Search(state, gFixture->Million, "f00000*", 100);
}

void SearchMillionManyHits(benchmark::State& state)
{
    Search(state, gFixture->Million, "*8.txt", kFolders * kMillionFilesPerFolder / 10);
}

void SearchOneSubfolder(benchmark::State& state)
{
    Search(state, gFixture->OneSubfolder, "file*", kSubfolderHits, true);
}

void SearchMillionInOneSubfolder(benchmark::State& state)
{
    Search(state, gFixture->MillionInOneSubfolder, "file*", kMillionSubfolderHits, true);
}

const char* const kFew = "SearchFewHits/Tessaral+find";
const char* const kMany = "SearchManyHits/Tessaral+find";
const char* const kMillionFew = "SearchMillionFewHits/Tessaral+find";
const char* const kMillionMany = "SearchMillionManyHits/Tessaral+find";
const char* const kOne = "SearchOneSubfolder/Tessaral+find";
const char* const kMillionOne = "SearchMillionInOneSubfolder/Tessaral+find";

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    Fixture fixture;
    if (!fixture.Dir.isValid())
        return bench::Program::Fail("the folders to search");
    gFixture = &fixture;
    bench::SummaryReporter reporter;
    {
        bench::TessaralWindow window;
        program.Run(reporter, {{kFew, SearchFewHits},
                               {kMany, SearchManyHits},
                               {kMillionFew, SearchMillionFewHits, kMillionRepetitions},
                               {kMillionMany, SearchMillionManyHits, kMillionRepetitions},
                               {kOne, SearchOneSubfolder},
                               {kMillionOne, SearchMillionInOneSubfolder, kMillionRepetitions}});
    }

    bench::SummaryTable table;
    table.Line("Search f00000* over 100,000 entries (100 hits)", "find FOLDER -name 'f00000*'", reporter, kFew,
               bench::Goal::Ratio(2));
    table.Line("Search *8.txt over 100,000 entries (9,900 hits)", "find FOLDER -name '*8.txt'", reporter, kMany,
               bench::Goal::Ratio(3));
    table.Line("Search f00000* over 1,000,000 entries (100 hits)", "find FOLDER -name 'f00000*'", reporter,
               kMillionFew, bench::Goal::Ratio(2));
    table.Line("Search *8.txt over 1,000,000 entries (99,900 hits)", "find FOLDER -name '*8.txt'", reporter,
               kMillionMany, bench::Goal::Ratio(3));
    table.Line("Search file* over one subfolder of 100,000 files (every file a hit)", "find FOLDER -name 'file*'",
               reporter, kOne, bench::Goal::Ratio(3));
    table.Line("longest stretch without event handling, same", "", "ms",
               bench::Milliseconds(reporter.Figure(kOne, "stall_s")), {}, bench::Goal::Ours(100));
    table.Line("Search file* over one subfolder of 1,000,000 files (every file a hit)", "find FOLDER -name 'file*'",
               reporter, kMillionOne, bench::Goal::Ratio(3));
    table.Line("longest stretch without event handling, same", "", "ms",
               bench::Milliseconds(reporter.Figure(kMillionOne, "stall_s")), {}, bench::Goal::Ours(100));
    table.Line("same, in processor time", "", "ms",
               bench::Milliseconds(reporter.Figure(kMillionOne, "stall_cpu_s")), {}, bench::Goal::Ours(100));
    table.Print();
    return 0;
}
