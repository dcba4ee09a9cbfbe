// The icons and type names of the rows that come into view after a scroll
// step, per row, beside what a Qt developer would write for the same job:
//  - Tessaral: the main window's file list showing a folder of 4,000 files
//    of eight types; each step moves one page down (PgDn, not timed) and
//    then times the icon loader (TFrmSFTP::LoadFileIcon) for the rows in
//    view, inside the list's update bracket: the shell's icon and type name per file row, the list's own image
//    list rebuilt;
//  - the peer: for the same number of file names of the same folder,
//    QFileIconProvider's icon drawn at the list's picture size and the MIME
//    database's type comment.
// The summary prints the time per served row of each side and their ratio
// (below 1.0: Tessaral is ahead).

#include "app/UDmData.h"
#include "app/USFTP.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TImageList.h"
#include "treelist/TreeListView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QWidget>

#include "BenchSummary.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kFiles = 4000;

const QTemporaryDir& Folder()
{
    static const QTemporaryDir dir = [] {
        QTemporaryDir d;
        static const char* const exts[] = {".txt", ".pdf", ".jpg", ".png", ".mp3", ".zip", ".cpp", ".md"};
        QDir root(d.path());
        for (int i = 0; i < kFiles; ++i) {
            QFile file(root.filePath(QStringLiteral("file %1%2").arg(i, 5, 10, QChar(u'0')).arg(QLatin1String(exts[i % 8]))));
            if (!file.open(QIODevice::WriteOnly))
                std::fprintf(stderr, "cannot create %s\n", qPrintable(file.fileName()));
        }
        return d;
    }();
    return dir;
}

// Rows served by one step, for the time per row.
int gRowsPerStep = 0;

void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
}

void ScrollStep_Tessaral(benchmark::State& state)
{
    QTemporaryDir dbDir;
    Application->CreateForm(DMData);
    DMData->MYAPPPATH = dbDir.path() + QLatin1Char('/');
    Application->CreateForm(FrmSFTP);
    FrmSFTP->IsExplorer = true;
    FrmSFTP->FormShow(Application);
    FrmSFTP->Show();
    FrmSFTP->OpenLocalDir(Folder().path(), QString());
    QApplication::processEvents();
    TTreeListView* view = FrmSFTP->FileViewLocalNew;
    QWidget* widget = view->Widget();
    widget->setFocus();
    gRowsPerStep = view->VisibleRowCount() + 1;
    for (auto _ : state) {
        state.PauseTiming();
        const int top = view->TopItemVisualIndex();
        PressKey(widget, Qt::Key_PageDown);
        if (view->TopItemVisualIndex() == top)
            PressKey(widget, Qt::Key_Home);
        // Inside the update bracket, as every caller runs it; the closing
        // re-sort is not the loader's work.
        view->BeginUpdate();
        state.ResumeTiming();
        FrmSFTP->LoadFileIcon(view, FrmSFTP->ImageListLocal, FrmSFTP->GetLocalRootDir());
        state.PauseTiming();
        view->EndUpdate();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * gRowsPerStep);
    delete FrmSFTP;
    FrmSFTP = nullptr;
    delete DMData;
    DMData = nullptr;
    QApplication::processEvents();
}

void ScrollStep_QFileIconProvider(benchmark::State& state)
{
    const QStringList names = QDir(Folder().path()).entryList(QDir::Files, QDir::Name);
    const QFileIconProvider icons;
    const QMimeDatabase types;
    int first = 0;
    QList<QPixmap> pictures;
    QStringList typeNames;
    for (auto _ : state) {
        pictures.clear();
        typeNames.clear();
        if (first + gRowsPerStep > names.size())
            first = 0;
        for (int i = first; i < first + gRowsPerStep; ++i) {
            const QFileInfo info(Folder().path() + QLatin1Char('/') + names[i]);
            pictures.append(icons.icon(info).pixmap(20, 20));
            typeNames.append(types.mimeTypeForFile(info).comment());
        }
        first += gRowsPerStep;
        benchmark::DoNotOptimize(pictures);
    }
    state.SetItemsProcessed(state.iterations() * gRowsPerStep);
}

} // namespace

BENCHMARK(ScrollStep_Tessaral)->Name("ScrollStep/Tessaral")->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(ScrollStep_QFileIconProvider)->Name("ScrollStep/QFileIconProvider")->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Tessaral"));
    if (!Folder().isValid())
        return 1;

    benchmark::Initialize(&argc, argv);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double rows = gRowsPerStep > 0 ? gRowsPerStep : 1;
    std::printf("\n%-34s %14s %14s %8s\n", "task", "Tessaral", "QFileIconProv.", "ratio");
    bench::PrintLine("icons + types after a scroll step", "us per row", reporter.Time("ScrollStep/Tessaral") / rows,
                     reporter.Time("ScrollStep/QFileIconProvider") / rows);
    benchmark::Shutdown();
    return 0;
}
