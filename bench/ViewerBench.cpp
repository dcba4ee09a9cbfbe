// The viewer on log files of 16, 64 and 256 MiB, beside a plain Qt viewer
// given the same text. Each side runs in a fresh process of its own per
// repetition:
//  - Tessaral: View file's steps (the viewer's look, caption, the text the
//    viewer shows of the file: the whole file up to its bound, of a larger
//    one the part within it and a note) until the memo's first paint, then
//    Escape;
//  - the peer: a QDialog holding a QPlainTextEdit of the same size that
//    reads the same bytes with QFile (the whole lines within the bound),
//    decodes them as UTF-8 and shows them, until its first paint.
// Figures: the time to the first paint, and the resident memory the view
// added at that moment; and Tessaral's time and memory once its memo holds
// the whole text, which goes in piece by piece after the first paint (the
// peer's is all in before it paints).

#include "BenchFiles.h"
#include "BenchSummary.h"
#include "BrowserWindow.h"

#include "app/ViewedText.h"
#include "platform/wcl/TMemo.h"

#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kSizesMiB[] = {16, 64, 256};

// Lines of a server's log, 90 to 130 bytes each, a few with a character
// beyond ASCII.
bool WriteLog(const QString& Path, int64_t Size)
{
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    char line[256];
    int64_t written = 0;
    for (int64_t i = 0; written < Size; ++i) {
        std::snprintf(line, sizeof line, "2026-12-13 %02d:%02d:%02d.%03d INFO  worker-%d request %08lld served "
                                      "/srv/files/folder%03d/item%05lld.txt to 10.0.%d.%d in %d ms%s\n",
                                      int(i / 3600000 % 24), int(i / 60000 % 60), int(i / 1000 % 60), int(i % 1000),
                                      int(i % 16), static_cast<long long>(i), int(i % 997),
                                      static_cast<long long>(i * 7 % 100000), int(i % 256), int(i * 13 % 256),
                                      int(i * 37 % 5000), i % 50 == 0 ? " (r\xC3\xA9sum\xC3\xA9 \xE2\x9C\x93)" : "");
        block += line;
        if (block.size() >= (1 << 20) || written + block.size() >= Size) {
            block.truncate(qsizetype(std::min<int64_t>(block.size(), Size - written)));
            if (file.write(block) != block.size())
                return false;
            written += block.size();
            block.clear();
        }
    }
    return file.flush();
}

QString LogName(int MiB)
{
    return QStringLiteral("log%1.txt").arg(MiB);
}

struct Fixture : bench::FixtureRoot {
    QString File(int MiB) const { return Path(LogName(MiB).toLatin1().constData()); }

    bool Make() const
    {
        for (const int MiB : kSizesMiB)
            if (!WriteLog(File(MiB), int64_t(MiB) << 20))
                return false;
        return true;
    }
};

// What one view showed: seconds to the first paint and resident bytes
// added by then; the same once the memo holds the whole text.
struct TViewed {
    double Seconds = -1;
    double Bytes = -1;
    double WholeSeconds = -1;
    double WholeBytes = -1;
};

// Runs Show (which may run a modal loop) and, once Viewport has painted and
// Whole says the text is all in, notes the figures and runs Close.
template <typename ShowFn, typename WholeFn, typename CloseFn>
TViewed MeasureView(QWidget* Viewport, ShowFn&& Show, WholeFn&& Whole, CloseFn&& Close)
{
    TViewed viewed;
    bench::PaintCounter paints(Viewport);
    malloc_trim(0);
    const int64_t before = bench::ResidentBytes();
    double begin = 0;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (paints.Paints == 0)
            return;
        if (viewed.Bytes < 0) {
            viewed.Seconds = paints.FirstPainted - begin;
            viewed.Bytes = double(bench::ResidentBytes() - before);
        }
        if (!Whole())
            return;
        viewed.WholeSeconds = bench::Now() - begin;
        viewed.WholeBytes = double(bench::ResidentBytes() - before);
        watch.stop();
        Close();
    });
    watch.start();
    begin = bench::Now();
    Show();
    return viewed;
}

// The viewer's own steps; the memo holds the whole text once its document
// has as many characters as the text shown (each line break one, and one
// after the last line).
TViewed ViewTessaral(const QString& File)
{
    const qsizetype characters = ViewedText(File).size() + 1;
    bench::TessaralWindow window;
    bench::ProfiledSide profiled;
    auto* edit = static_cast<QPlainTextEdit*>(fmFileView->Memo->Widget());
    return MeasureView(
        edit->viewport(), [&] { fmFileView->ViewFile(QStringLiteral("log.txt"), File); },
        [&] { return edit->document()->characterCount() >= characters; },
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
            QByteArray part = file.read(kViewedBytes);
            if (file.size() > part.size())
                part.truncate(part.lastIndexOf('\n') + 1);
            edit->setPlainText(QString::fromUtf8(part));
            dialog.exec();
        },
        [] { return true; }, [&] { dialog.reject(); });
}

Fixture* gFixture = nullptr;
const char* gSelf = nullptr;

// The figures of one side's view in a fresh process: the first paint's
// seconds and megabytes, then the whole text's.
std::vector<double> Child(const char* side, int MiB)
{
    QProcess child;
    child.start(QString::fromLocal8Bit(gSelf),
                {QStringLiteral("--child"), QString::fromLatin1(side), gFixture->File(MiB)});
    std::vector<double> figures;
    if (child.waitForFinished(600000) && child.exitCode() == 0)
        for (const QByteArray& figure : child.readAllStandardOutput().simplified().split(' '))
            figures.push_back(figure.toDouble());
    figures.resize(4, -1);
    return figures;
}

template <int MiB>
void View(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<double> ours = Child("tessaral", MiB);
        const std::vector<double> peer = Child("peer", MiB);
        state.SetIterationTime(ours[0]);
        state.counters["peer_s"] = peer[0];
        state.counters["ours_mb"] = ours[1] / 1e6;
        state.counters["peer_mb"] = peer[1] / 1e6;
        state.counters["whole_s"] = ours[2];
        state.counters["whole_mb"] = ours[3] / 1e6;
    }
}

std::string Name(int MiB) { return "Viewer/" + std::to_string(MiB) + "MiB"; }

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        bench::Program program(argc, argv);
        const QString file = QString::fromLocal8Bit(argv[3]);
        const TViewed viewed = std::strcmp(argv[2], "tessaral") == 0 ? ViewTessaral(file) : ViewPeer(file);
        std::printf("%.6f %.0f %.6f %.0f\n", viewed.Seconds, viewed.Bytes, viewed.WholeSeconds, viewed.WholeBytes);
        return viewed.Seconds >= 0 && viewed.WholeSeconds >= 0 ? 0 : 1;
    }
    bench::Program program(argc, argv);
    Fixture fixture;
    if (!fixture.Make())
        return bench::Program::Fail("the log files");
    gFixture = &fixture;
    gSelf = argv[0];
    bench::SummaryReporter reporter;
    const std::string names[] = {Name(16), Name(64), Name(256)};
    program.Run(reporter, {{names[0].c_str(), View<16>}, {names[1].c_str(), View<64>}, {names[2].c_str(), View<256>}});
    bench::SummaryTable table;
    const std::string peer = "QPlainTextEdit, the same text";
    for (const int MiB : kSizesMiB) {
        const std::string file = "a " + std::to_string(MiB) + " MiB log file";
        table.Line("View of " + file + " to the first paint", peer, reporter, Name(MiB), bench::Goal::Ours(1000));
        table.Line("resident memory the view adds by then", peer, "MB", reporter.Figure(Name(MiB), "ours_mb"),
                   reporter.Figure(Name(MiB), "peer_mb"), bench::Goal::Ratio(3));
        table.Line("until the memo holds the whole text", peer, "ms",
                   bench::Milliseconds(reporter.Figure(Name(MiB), "whole_s")),
                   bench::Milliseconds(reporter.Figure(Name(MiB), "peer_s")));
        table.Line("resident memory the view adds by then", peer, "MB", reporter.Figure(Name(MiB), "whole_mb"),
                   reporter.Figure(Name(MiB), "peer_mb"), bench::Goal::Ratio(3));
    }
    table.Print();
    return 0;
}
