// The icons and type names of the rows that come into view after a scroll
// step, per row, beside what a Qt developer would write for the same job:
//  - Tessaral: the main window's file list showing a folder of 4,000 files
//    of eight types; each step moves one page down (PgDn, not timed) and
//    then times the icon loader (TFrmSFTP::LoadFileIcon) for the rows in
//    view, inside the list's update bracket: the shell's icon and type name
//    per file row, the list's own image list rebuilt;
//  - the peer: for as many file names of the same folder, QFileIconProvider's
//    icon drawn at the list's picture size and the MIME database's type
//    comment.
// Each repetition takes 100 steps on each side; the summary prints the
// time per served row.

#include "BrowserWindow.h"
#include "BenchFiles.h"

#include "platform/wcl/TImageList.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPixmap>

#include <cstdio>

namespace {

constexpr int kFiles = 4000;
constexpr int kSteps = 100;

struct Fixture : bench::FixtureRoot {
    QString Folder = Path("icons");

    bool Make()
    {
        const std::string folder = bench::Local(Folder);
        if (!Dir.isValid() || !bench::MakeFolder(folder))
            return false;
        static const char* const exts[] = {".txt", ".pdf", ".jpg", ".png", ".mp3", ".zip", ".cpp", ".md"};
        char name[64];
        for (int i = 0; i < kFiles; ++i) {
            std::snprintf(name, sizeof name, "/file %05d%s", i, exts[i % 8]);
            if (!bench::WriteFile(folder + name, 0))
                return false;
        }
        return true;
    }
};

Fixture* gFixture = nullptr;

// Tessaral's loader for the rows in view after each page step; the peer's
// work for as many names of the folder.
void ScrollStep(benchmark::State& state)
{
    bench::TessaralWindow window;
    window.List(gFixture->Folder);
    TTreeListView* view = window.View();
    bench::PaintCounter paints(window.ViewWidget());
    window.ViewWidget()->setFocus();
    const int rows = view->VisibleRowCount() + 1;

    const QStringList names = QDir(gFixture->Folder).entryList(QDir::Files, QDir::Name);
    const QFileIconProvider icons;
    const QMimeDatabase types;

    for (auto _ : state) {
        double ours = 0;
        for (int step = 0; step < kSteps; ++step) {
            const int top = view->TopItemVisualIndex();
            bench::PressKeyAndWaitForPaint(window.ViewWidget(), paints, Qt::Key_PageDown);
            if (view->TopItemVisualIndex() == top)
                bench::PressKeyAndWaitForPaint(window.ViewWidget(), paints, Qt::Key_Home);
            // Inside the update bracket, as every caller runs it; the
            // closing re-sort is not the loader's work.
            view->BeginUpdate();
            const double start = bench::Now();
            FrmSFTP->LoadFileIcon(view, FrmSFTP->ImageListLocal, FrmSFTP->GetLocalRootDir());
            ours += bench::Now() - start;
            view->EndUpdate();
        }

        QList<QPixmap> pictures;
        QStringList typeNames;
        const double start = bench::Now();
        for (int step = 0, first = 0; step < kSteps; ++step, first += rows) {
            if (first + rows > names.size())
                first = 0;
            pictures.clear();
            typeNames.clear();
            for (int i = first; i < first + rows; ++i) {
                const QFileInfo info(gFixture->Folder + QLatin1Char('/') + names[i]);
                pictures.append(icons.icon(info).pixmap(20, 20));
                typeNames.append(types.mimeTypeForFile(info).comment());
            }
        }
        const double peer = bench::Now() - start;
        benchmark::DoNotOptimize(typeNames);

        state.SetIterationTime(ours);
        const double served = double(kSteps) * rows;
        state.counters["ours_us_row"] = ours * 1e6 / served;
        state.counters["peer_us_row"] = peer * 1e6 / served;
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    Fixture fixture;
    if (!fixture.Make())
        return bench::Program::Fail("the folder of 4,000 files");
    gFixture = &fixture;

    bench::SummaryReporter reporter;
    program.Run(reporter, {{"ScrollStepIcons", ScrollStep}});

    bench::SummaryTable table;
    table.Line("icons + types of the rows in view after a PgDn", "QFileIconProvider + QMimeDatabase", "us/row",
               reporter.Figure("ScrollStepIcons", "ours_us_row"), reporter.Figure("ScrollStepIcons", "peer_us_row"));
    table.Print();
    return 0;
}
