// A folder of 100,000 files in the browser's main window beside what a Qt
// developer would use for it, QFileSystemModel in a QTreeView of the same
// size, each repetition measuring both sides one after the other:
//  - listing: from a call to list the folder until the first screen of the
//    sorted rows has been painted. Tessaral: the main window's listing
//    (TFrmSFTP::OpenLocalDir, with its sort, the icons and type names of
//    the rows in view and the path tree), the list holding an empty
//    folder before. The peer: a fresh QFileSystemModel on the folder in the
//    view, waited for until its directoryLoaded signal has come, fetchMore
//    has nothing more and all rows are in, then sorted by name and painted.
//    The C floor: opendir/readdir and an fstatat of every entry;
//  - the longest stretch without event handling during each listing: a
//    precise 5 ms timer's longest gap between two deliveries (for the
//    million files also in the processor time of the listing thread);
//  - PgDn: a key press and release posted to the list through the event
//    queue, until the list has painted the next page; 20 presses in a row
//    from a different place of the list in each repetition;
//  - the resident memory each row costs after the listing, measured in
//    fresh child processes of this program;
//  - listing a folder of 1,000,000 empty files, and the longest stretch
//    without event handling meanwhile, while a click on the Name header
//    sorts its rows and while another folder is listed after it (until
//    the rows it took out are freed), beside the C floor alone (the peer
//    takes about half a minute each time);
//  - the resident memory left after listing the 1,000,000 files and then
//    the empty folder, beside that of the window before any listing, in
//    fresh child processes.
// The folders are made once under a temporary folder and removed at the end.

#include "BenchFiles.h"
#include "BenchSummary.h"
#include "BrowserWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kFiles = 100000;
constexpr int kMillion = 1000000;
constexpr int kRepetitions = bench::kRepetitions;
// A listing of a million files takes seconds on each side.
constexpr int kMillionRepetitions = 3;
constexpr int kPresses = 20;

// The folders every benchmark lists, made once: "huge" with the files,
// "million" with a million empty ones and "empty" to list in between.
struct Fixture : bench::FixtureRoot {
    QString Huge = Path("huge");
    QString Million = Path("million");
    QString Empty = Path("empty");

    bool Make()
    {
        const std::string huge = bench::Local(Huge);
        const std::string million = bench::Local(Million);
        if (!Dir.isValid() || !bench::MakeFolder(huge) || !bench::MakeFolder(million) ||
            !bench::MakeFolder(bench::Local(Empty)))
            return false;
        static const char* const exts[] = {".txt", ".pdf", ".jpg", ".png", ".mp3", ".zip", ".cpp", ".md"};
        char name[64];
        for (int i = 0; i < kFiles; ++i) {
            std::snprintf(name, sizeof name, "/file %06d%s", i, exts[i % 8]);
            if (!bench::WriteFile(huge + name, i % 4096, unsigned(i)))
                return false;
        }
        for (int i = 0; i < kMillion; ++i) {
            std::snprintf(name, sizeof name, "/file %07d%s", i, exts[i % 8]);
            if (!bench::WriteFile(million + name, 0))
                return false;
        }
        // Warm the caches: every side reads the folders from memory.
        return bench::ReadAndStatFolder(huge) == kFiles && bench::ReadAndStatFolder(million) == kMillion;
    }
};

// A child process measuring memory lists its parent's folder, and this
// empty one after it.
QString gFolder;
QString gEmpty;

// ---------------------------------------------------------------- the peer

struct PeerView {
    std::unique_ptr<QTreeView> View;
    std::unique_ptr<QFileSystemModel> Model;
    std::unique_ptr<bench::PaintCounter> Paints;
    QModelIndex Root;

    PeerView(int width, int height)
        : View(std::make_unique<QTreeView>())
    {
        View->resize(width, height);
        View->setRootIsDecorated(false);
        View->setUniformRowHeights(true);
        View->setAlternatingRowColors(true);
        View->setSelectionMode(QAbstractItemView::ExtendedSelection);
        View->show();
        QApplication::processEvents();
        Paints = std::make_unique<bench::PaintCounter>(View->viewport());
    }

    // A fresh model on Folder, fully loaded and sorted, its first screen
    // painted: the seconds it took, or -1 when not all Expected rows came in.
    double List(const QString& folder, int expected)
    {
        const double start = bench::Now();
        auto model = std::make_unique<QFileSystemModel>();
        bool loaded = false;
        QObject::connect(model.get(), &QFileSystemModel::directoryLoaded, [&](const QString& path) {
            if (path == folder)
                loaded = true;
        });
        Root = model->setRootPath(folder);
        View->setModel(model.get());
        View->setRootIndex(Root);
        Model = std::move(model);
        const double end = bench::Now() + 60;
        while (!loaded && bench::Now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (Model->canFetchMore(Root))
            Model->fetchMore(Root);
        while (Model->rowCount(Root) < expected && bench::Now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        View->sortByColumn(0, Qt::AscendingOrder);
        const double painted = Paints->PaintedSince(start);
        return painted > 0 && Model->rowCount(Root) == expected ? painted - start : -1;
    }

    int Rows() const { return Model ? Model->rowCount(Root) : 0; }
};

// ---------------------------------------------------------------- the run

// The browser's window and the peer's view, kept from one benchmark to the
// next: the PgDn benchmark pages through what the listing left.
struct Session {
    bench::TessaralWindow Window;
    bench::PaintCounter Paints{Window.ViewWidget()};
    PeerView Peer{Window.Width(), Window.Height()};
    const Fixture* Folders = nullptr;
};
Session* gSession = nullptr;

// Tessaral's listing of Folder of Files files: the seconds until its first
// screen has been painted, or -1 when it did not show every file.
double ListInTessaral(Session& s, const QString& folder = gSession->Folders->Huge, int files = kFiles)
{
    const double start = bench::Now();
    s.Window.List(folder);
    const double painted = s.Paints.PaintedSince(start);
    return painted > 0 && s.Window.Rows() == files + 1 ? painted - start : -1;
}

// Each repetition lists Folder of Files files in Tessaral, then (with
// Peer) in the peer, then reads it as the C floor does; the longest
// stretch without event handling of both listings is kept too, and (with
// Relist) that of listing another folder while the list holds Folder's
// rows, which frees them all.
void ListFolder(benchmark::State& state, const QString& folder, int files, bool peer, bool relist = false)
{
    Session& s = *gSession;
    const std::string local = bench::Local(folder);
    bench::InputGapMeter gaps;
    for (auto _ : state) {
        s.Window.List(s.Folders->Empty);
        QApplication::processEvents();

        gaps.Start();
        double ours = 0;
        {
            bench::ProfiledSide profiled;
            ours = ListInTessaral(s, folder, files);
        }
        state.counters["stall_s"] = gaps.Stop();
        state.counters["stall_cpu_s"] = gaps.LongestProcessorTime();

        double theirs = 0;
        if (peer) {
            gaps.Start();
            theirs = s.Peer.List(folder, files);
            state.counters["peer_stall_s"] = gaps.Stop();
            state.counters["peer_s"] = theirs;
        }

        const double start = bench::Now();
        const int entries = bench::ReadAndStatFolder(local);
        state.counters["floor_s"] = bench::Now() - start;

        bool clicked = true;
        if (relist) {
            // A click on the Name header: the million rows in the other order.
            // The header lies along the top of the list.
            QWidget* header = s.Window.ViewWidget()->childAt(QPoint(20, 3));
            gaps.Start();
            clicked = header != nullptr;
            if (clicked)
                QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, 3));
            state.counters["header_stall_s"] = gaps.Stop();
            state.counters["header_stall_cpu_s"] = gaps.LongestProcessorTime();
            gaps.Start();
            s.Window.List(s.Folders->Empty);
            bench::FreeTakenOutRows();
            state.counters["relist_stall_s"] = gaps.Stop();
            state.counters["relist_stall_cpu_s"] = gaps.LongestProcessorTime();
        }

        if (ours < 0 || theirs < 0 || entries != files || !clicked)
            state.SkipWithError("a listing did not show every file");
        state.SetIterationTime(std::max(ours, 0.0));
    }
    state.counters["rows"] = s.Window.Rows();
}

void ListHugeFolder(benchmark::State& state)
{
    ListFolder(state, gSession->Folders->Huge, kFiles, true);
}

// QFileSystemModel takes about half a minute a million files: only the
// floor stands beside Tessaral here.
void ListMillionFiles(benchmark::State& state)
{
    ListFolder(state, gSession->Folders->Million, kMillion, false, true);
}

// The time of Presses PgDn presses on Widget, each until painted, per press.
double PressPageDown(QWidget* widget, bench::PaintCounter& paints, bool& painted)
{
    const double start = bench::Now();
    for (int i = 0; i < kPresses; ++i)
        painted = bench::PressKeyAndWaitForPaint(widget, paints, Qt::Key_PageDown) && painted;
    return (paints.LastPainted - start) / kPresses;
}

void PageDown(benchmark::State& state)
{
    Session& s = *gSession;
    if (s.Window.Rows() != kFiles + 1)
        ListInTessaral(s);
    if (s.Peer.Rows() != kFiles)
        s.Peer.List(s.Folders->Huge, kFiles);
    static int repetition = 0;
    for (auto _ : state) {
        // Each repetition starts somewhere else in the list.
        const int row = (repetition++ % kRepetitions) * (kFiles / kRepetitions);
        TTreeListView* view = s.Window.View();
        view->SetSelected(view->Items()->Items(row));
        const QModelIndex index = s.Peer.Model->index(row, 0, s.Peer.Root);
        s.Peer.View->setCurrentIndex(index);
        s.Peer.View->scrollTo(index, QAbstractItemView::PositionAtTop);
        QApplication::processEvents();

        bool painted = true;
        double ours = 0;
        {
            bench::ProfiledSide profiled;
            ours = PressPageDown(s.Window.ViewWidget(), s.Paints, painted);
        }
        state.counters["peer_s"] = PressPageDown(s.Peer.View.get(), *s.Peer.Paints, painted);
        if (!painted)
            state.SkipWithError("a PgDn press was not painted");
        state.SetIterationTime(ours);
    }
}

// In a fresh child process: the resident bytes the listed folder holds
// beyond the empty window, per row.
int RunMemoryChild(const char* which)
{
    bench::TessaralWindow window;
    // The resident megabytes after listing the folder and then an empty
    // one, or before any listing.
    if (std::strcmp(which, "left") == 0 || std::strcmp(which, "window") == 0) {
        if (std::strcmp(which, "left") == 0) {
            window.List(gFolder);
            QApplication::processEvents();
            if (window.Rows() != kMillion + 1)
                return 1;
            window.List(gEmpty);
            bench::FreeTakenOutRows();
        }
        QApplication::processEvents();
        std::printf("%.1f\n", double(bench::ResidentBytes()) / 1e6);
        return 0;
    }
    if (std::strcmp(which, "tessaral") == 0) {
        return bench::PrintResidentBytesPerItem([&] {
            window.List(gFolder);
            QApplication::processEvents();
            return window.Rows();
        });
    }
    PeerView peer(window.Width(), window.Height());
    return bench::PrintResidentBytesPerItem([&] {
        peer.List(gFolder, kFiles);
        QApplication::processEvents();
        return peer.Rows();
    });
}

const char* const kList = "List100000Files/Tessaral+QFileSystemModel+floor";
const char* const kPage = "PgDn100000Rows/Tessaral+QFileSystemModel";
const char* const kMillionList = "List1000000Files/Tessaral+floor";

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    const char* child = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--folder=", 9) == 0)
            gFolder = QString::fromLocal8Bit(argv[i] + 9);
        else if (std::strncmp(argv[i], "--empty=", 8) == 0)
            gEmpty = QString::fromLocal8Bit(argv[i] + 8);
        else if (std::strncmp(argv[i], "--memory-child=", 15) == 0)
            child = argv[i] + 15;
    }
    if (child)
        return RunMemoryChild(child);

    Fixture folders;
    if (!folders.Make())
        return bench::Program::Fail("the folders of 100,000 and 1,000,000 files");
    bench::SummaryReporter reporter;
    {
        Session session;
        session.Folders = &folders;
        gSession = &session;
        program.Run(reporter, {{kList, ListHugeFolder},
                               {kPage, PageDown},
                               {kMillionList, ListMillionFiles, kMillionRepetitions}});
        gSession = nullptr;
    }

    // The two children of a repetition run side by side: memory does not
    // mind the company.
    bench::Samples oursMemory, peerMemory;
    const QStringList folder{QStringLiteral("--folder=") + folders.Huge};
    for (int i = 0; i < kRepetitions; ++i) {
        const std::vector<double> perRow = bench::RunChildren(
            argv[0], {QStringList{QStringLiteral("--memory-child=tessaral")} + folder,
                      QStringList{QStringLiteral("--memory-child=peer")} + folder});
        oursMemory.push_back(perRow[0]);
        peerMemory.push_back(perRow[1]);
    }

    bench::Samples leftMemory, windowMemory;
    const QStringList million{QStringLiteral("--folder=") + folders.Million,
                              QStringLiteral("--empty=") + folders.Empty};
    for (int i = 0; i < kMillionRepetitions; ++i) {
        const std::vector<double> resident = bench::RunChildren(
            argv[0], {QStringList{QStringLiteral("--memory-child=left")} + million,
                      QStringList{QStringLiteral("--memory-child=window")} + million});
        leftMemory.push_back(resident[0]);
        windowMemory.push_back(resident[1]);
    }

    bench::SummaryTable table;
    table.Line("list 100,000 files: rows in, sorted, first screen painted", "QFileSystemModel+QTreeView, loaded+sorted",
               reporter, kList, bench::Goal::Ratio(0.20));
    table.Line("list 100,000 files: rows in, sorted, first screen painted", "C: opendir+readdir+fstatat each entry",
               reporter, kList, bench::Goal::Ratio(3), "floor_s");
    table.Line("longest stretch without event handling while listing", "QFileSystemModel+QTreeView, same run", "ms",
               bench::Milliseconds(reporter.Figure(kList, "stall_s")),
               bench::Milliseconds(reporter.Figure(kList, "peer_stall_s")), bench::Goal::Ours(100));
    table.Line("PgDn in 100,000 rows, per press, until painted", "QTreeView+QFileSystemModel", reporter, kPage,
               bench::Goal::Ratio(1.5));
    table.Line("list 1,000,000 files: rows in, sorted, first screen painted", "C: opendir+readdir+fstatat each entry",
               reporter, kMillionList, bench::Goal::Ratio(3), "floor_s");
    table.Line("longest stretch without event handling, 1,000,000 files", "", "ms",
               bench::Milliseconds(reporter.Figure(kMillionList, "stall_s")), {}, bench::Goal::Ours(100));
    table.Line("same, in processor time", "", "ms",
               bench::Milliseconds(reporter.Figure(kMillionList, "stall_cpu_s")), {}, bench::Goal::Ours(100));
    table.Line("same, a click on the Name header sorting them", "", "ms",
               bench::Milliseconds(reporter.Figure(kMillionList, "header_stall_s")), {}, bench::Goal::Ours(100));
    table.Line("same, in processor time", "", "ms",
               bench::Milliseconds(reporter.Figure(kMillionList, "header_stall_cpu_s")), {}, bench::Goal::Ours(100));
    table.Line("same, listing another folder after them (their rows freed)", "", "ms",
               bench::Milliseconds(reporter.Figure(kMillionList, "relist_stall_s")), {}, bench::Goal::Ours(100));
    table.Line("same, in processor time", "", "ms",
               bench::Milliseconds(reporter.Figure(kMillionList, "relist_stall_cpu_s")), {}, bench::Goal::Ours(100));
    table.Line("resident memory per row, 100,000 rows listed", "QFileSystemModel+QTreeView", "bytes", oursMemory,
               peerMemory, bench::Goal::Ours(441));
    table.Line("resident memory after leaving 1,000,000 files for an empty folder", "the window before any listing",
               "MB", leftMemory, windowMemory, {});
    table.Print();
    return 0;
}
