// The browser's start, from the data module's creation to the first paint
// of the shown main window, beside a Qt window that does the same kind of
// work, each in a fresh process of its own (what one process keeps, such as
// a derived database key, must not carry over from one start to the next).
// The folder listed holds 200 files; the bookmark database beside the
// "executable" exists already, as on every start but the first:
//  - Tessaral: the start block's steps (data module, main window, viewer
//    and log window, explorer mode and caption, the show handler's first
//    run, the listing), then the window shown: the show handler's second
//    run checks the database, runs the schema statements and opens it;
//    timed until the file list has painted;
//  - the peer: a QMainWindow holding a QTreeView on a QFileSystemModel of
//    the same folder, and the same kind of encrypted database opened with
//    its password and read once; timed until the tree view has painted.
// "--start-once" makes the fixture and runs one Tessaral start, for
// callgrind: the start alone is collected (valgrind --tool=callgrind
// --collect-atstart=no); it prints how many surface images the start made.

#include "BenchFiles.h"
#include "BenchSummary.h"
#include "BrowserWindow.h"

#include "platform/db/DatabasePassword.h"
#include "platform/wcl/TCustomControl.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QMainWindow>
#include <QTreeView>

#include <benchmark/benchmark.h>
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kFiles = 200;
const char* const kStart = "StartUp/Tessaral";

struct Fixture : bench::FixtureRoot {
    QString Folder = Path("folder");
    QString Database = Path("db");
    QString PeerDatabase = Path("peer.db");

    bool Make(const char* self)
    {
        if (!QDir().mkpath(Folder) || !QDir().mkpath(Database))
            return false;
        for (int i = 0; i < kFiles; ++i)
            if (!bench::WriteFile(bench::Local(Folder + QStringLiteral("/file%1.txt").arg(i)), 100, unsigned(i)))
                return false;
        // The first start, in a process of its own, makes the database; the
        // measured ones find it.
        return bench::RunChild(self, {QStringLiteral("--start"), Dir.path()}) > 0 && PeerOpen(true);
    }

    // One start of the browser as its start block runs it; the seconds to
    // the first paint of the shown window's list.
    double Start()
    {
        const double begin = bench::Now();
        Application->CreateForm(DMData);
        DMData->MYAPPPATH = Database + QLatin1Char('/');
        Application->CreateForm(FrmSFTP);
        Application->CreateForm(fmFileView);
        FrmSFTP->IsExplorer = true;
        FrmSFTP->SetCaption(QStringLiteral("Tessaral"));
        FrmSFTP->FormShow(Application);
        FrmSFTP->OpenLocalDir(Folder, QString());
        bench::PaintCounter paints(FrmSFTP->FileViewLocalNew->Widget());
        FrmSFTP->Show();
        paints.WaitForPaint(0);
        return bench::Now() - begin;
    }

    // The peer's database: created once, then opened with its password and
    // read. False when the engine refuses.
    bool PeerOpen(bool create) const
    {
        sqlite3* db = nullptr;
        const QByteArray name = QFile::encodeName(PeerDatabase);
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        bool ok = sqlite3_open_v2(name.constData(), &db, flags, nullptr) == SQLITE_OK;
        const QByteArray key = DatabasePassword().toUtf8();
        ok = ok && sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK;
        const char* sql = create ? "CREATE TABLE IF NOT EXISTS bookmarks (BOOK TEXT, PATH TEXT)"
                                 : "SELECT count(*) FROM bookmarks";
        ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(db);
        return ok;
    }

    double PeerStart() const
    {
        const double begin = bench::Now();
        QMainWindow window;
        window.resize(1214, 671);
        auto* view = new QTreeView(&window);
        QFileSystemModel model;
        model.setRootPath(Folder);
        view->setModel(&model);
        view->setRootIndex(model.index(Folder));
        window.setCentralWidget(view);
        if (!PeerOpen(false))
            return -1;
        bench::PaintCounter paints(view->viewport());
        window.show();
        paints.WaitForPaint(0);
        return bench::Now() - begin;
    }
};

Fixture* gFixture = nullptr;
const char* gSelf = nullptr;

void StartUp(benchmark::State& state)
{
    for (auto _ : state) {
        const double ours = bench::RunChild(gSelf, {QStringLiteral("--start"), gFixture->Dir.path()});
        state.counters["peer_s"] = bench::RunChild(gSelf, {QStringLiteral("--peer"), gFixture->Dir.path()});
        state.SetIterationTime(ours);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    bench::Program program(argc, argv);
    if (mode == "--start" || mode == "--peer") {
        // A child: one start on the fixture its parent made.
        Fixture fixture;
        const QString root = QString::fromLocal8Bit(argv[2]);
        fixture.Folder = root + QStringLiteral("/folder");
        fixture.Database = root + QStringLiteral("/db");
        fixture.PeerDatabase = root + QStringLiteral("/peer.db");
        const double seconds = mode == "--start" ? fixture.Start() : fixture.PeerStart();
        std::printf("%.6f\n", seconds);
        return seconds > 0 ? 0 : 1;
    }
    Fixture fixture;
    if (!fixture.Make(argv[0]))
        return bench::Program::Fail("the folder and the databases");
    if (mode == "--start-once") {
        const int surfaces = TCustomControl::SurfacesMade();
        CALLGRIND_TOGGLE_COLLECT;
        fixture.Start();
        CALLGRIND_TOGGLE_COLLECT;
        std::printf("surface images made by the start: %d\n", TCustomControl::SurfacesMade() - surfaces);
        bench::TessaralWindow::Free();
        return 0;
    }
    gFixture = &fixture;
    gSelf = argv[0];
    bench::SummaryReporter reporter;
    program.Run(reporter, {{kStart, StartUp}});
    bench::SummaryTable table;
    table.Line("Start to the first paint (200 files, database there)",
               "QMainWindow+QTreeView+QFileSystemModel, sqlcipher key", reporter, kStart, bench::Goal());
    table.Print();
    return 0;
}
