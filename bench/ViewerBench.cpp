// The viewer on a file far too large to hold: a sparse file of 1 GiB,
// beside a plain Qt viewer of the same part. Each side runs in a fresh
// process of its own per repetition:
//  - Tessaral: View file's steps (the viewer's look, caption, the file's
//    first part as the viewer reads and shows it) until the memo's first
//    paint, then Escape;
//  - the peer: a QDialog holding a QPlainTextEdit of the same size that
//    reads the same first MiB with QFile and shows it, its lines broken at
//    the same length, until its first paint.
// Figures: the time to the first paint, and the resident memory the view
// added at that moment.

#include "BenchFiles.h"
#include "BenchSummary.h"
#include "BrowserWindow.h"

#include "app/ViewedText.h"
#include "platform/wcl/TMemo.h"

#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t kFileSize = int64_t(1) << 30;
const char* const kTime = "Viewer/FirstPaint";
const char* const kMemory = "Viewer/Memory";

struct Fixture : bench::FixtureRoot {
    QString File = Path("big.bin");

    bool Make() const
    {
        QFile file(File);
        return file.open(QIODevice::WriteOnly) && file.resize(kFileSize);
    }
};

// What one view showed: seconds to the first paint, resident bytes added.
struct TViewed {
    double Seconds = -1;
    double Bytes = -1;
};

// Runs Show (which may run a modal loop) and, once Viewport has painted,
// notes the figures and runs Close.
template <typename ShowFn, typename CloseFn>
TViewed MeasureView(QWidget* Viewport, ShowFn&& Show, CloseFn&& Close)
{
    TViewed viewed;
    bench::PaintCounter paints(Viewport);
    malloc_trim(0);
    const int64_t before = bench::ResidentBytes();
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (paints.Paints == 0)
            return;
        watch.stop();
        viewed.Bytes = double(bench::ResidentBytes() - before);
        Close();
    });
    watch.start();
    const double begin = bench::Now();
    Show();
    if (paints.Paints > 0)
        viewed.Seconds = paints.LastPainted - begin;
    return viewed;
}

TViewed ViewTessaral(const QString& File)
{
    bench::TessaralWindow window;
    return MeasureView(
        static_cast<QPlainTextEdit*>(fmFileView->Memo->Widget())->viewport(),
        [&] { fmFileView->ViewFile(QStringLiteral("big.bin"), File); },
        [] { QTest::keyClick(fmFileView->Memo->Widget(), Qt::Key_Escape); });
}

TViewed ViewPeer(const QString& File)
{
    QDialog dialog;
    dialog.resize(848, 618);
    auto* edit = new QPlainTextEdit(&dialog);
    edit->setReadOnly(true);
    edit->resize(848, 618);
    return MeasureView(
        edit->viewport(),
        [&] {
            QFile file(File);
            if (!file.open(QIODevice::ReadOnly))
                return;
            const QString part = QString::fromLatin1(file.read(kViewedBytes));
            QString text;
            for (qsizetype i = 0; i < part.size(); i += kViewedLineLength)
                text += part.mid(i, kViewedLineLength) + u'\n';
            edit->setPlainText(text);
            dialog.exec();
        },
        [&] { dialog.reject(); });
}

Fixture* gFixture = nullptr;
const char* gSelf = nullptr;

double Child(const char* side, const char* figure)
{
    return bench::RunChild(gSelf, {QStringLiteral("--child"), QString::fromLatin1(side), QString::fromLatin1(figure),
                                   gFixture->File});
}

void FirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        state.SetIterationTime(Child("tessaral", "time"));
        state.counters["peer_s"] = Child("peer", "time");
    }
}

void Memory(benchmark::State& state)
{
    for (auto _ : state) {
        const double ours = Child("tessaral", "memory");
        state.counters["ours_mb"] = ours / 1e6;
        state.counters["peer_mb"] = Child("peer", "memory") / 1e6;
        state.SetIterationTime(1e-3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        bench::Program program(argc, argv);
        const QString file = QString::fromLocal8Bit(argv[4]);
        const TViewed viewed = std::strcmp(argv[2], "tessaral") == 0 ? ViewTessaral(file) : ViewPeer(file);
        const double figure = std::strcmp(argv[3], "time") == 0 ? viewed.Seconds : viewed.Bytes;
        std::printf("%.6f\n", figure);
        return figure >= 0 ? 0 : 1;
    }
    bench::Program program(argc, argv);
    Fixture fixture;
    if (!fixture.Make())
        return bench::Program::Fail("the 1 GiB sparse file");
    gFixture = &fixture;
    gSelf = argv[0];
    bench::SummaryReporter reporter;
    program.Run(reporter, {{kTime, FirstPaint}, {kMemory, Memory}});
    bench::SummaryTable table;
    table.Line("View of a 1 GiB sparse file to the first paint", "QPlainTextEdit, the same first MiB", reporter,
               kTime, bench::Goal::Ours(500));
    table.Line("resident memory the view adds, 1 GiB sparse file", "QPlainTextEdit, the same first MiB", "MB",
               reporter.Figure(kMemory, "ours_mb"), reporter.Figure(kMemory, "peer_mb"));
    table.Print();
    return 0;
}
