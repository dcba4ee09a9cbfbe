// PgDn from the first row to the last in a list of 100,000 and of 1,000,000
// rows: the tree-list view beside a QTreeView showing the same rows through
// a table model, both 1000 x 800 with five columns, both in one run, each
// repetition measuring both sides one after the other. A run selects the
// first row, then presses PgDn through the event queue, each press waited
// for until the list has painted it, until the last row has the focus; the
// figure is the time of the whole run. A cost that grows with the position
// in the list shows here as a ratio that grows with the list's length.

#include "BenchSummary.h"
#include "BrowserWindow.h"

#include "platform/wcl/TForm.h"
#include "treelist/TreeListView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kViewWidth = 1000;
constexpr int kViewHeight = 800;
constexpr int kColumns = 5;
const int kColumnWidths[kColumns] = {300, 120, 100, 150, 60};
const char* const kCaptions[kColumns] = {"Name", "Type", "Size", "Date modified", "Attr"};
constexpr int kRepetitions = 3;

// The cells of Count rows, shared by both sides.
std::vector<QStringList> MakeRows(int count)
{
    static const char* const exts[] = {".txt", ".pdf", ".jpg", ".png", ".mp3", ".zip", ".cpp", ".md"};
    static const char* const types[] = {"Text Document", "PDF Document", "JPEG Image", "PNG Image",
                                        "MP3 Audio",     "Zip Archive",  "C++ Source", "Markdown"};
    const QString date = QStringLiteral("13.12.2026 01:48");
    const QString attr = QStringLiteral("A");
    std::vector<QStringList> rows;
    rows.reserve(size_t(count));
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "file %07d%s", i, exts[i % 8]);
        rows.push_back({QString::fromLatin1(name), QString::fromLatin1(types[i % 8]),
                        QString::number(i % 4096) + QStringLiteral(" B"), date, attr});
    }
    return rows;
}

// ---------------------------------------------------------------- Tessaral

struct TessaralList {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TTreeListView* View = new TTreeListView(Form.get());
    std::unique_ptr<bench::PaintCounter> Paints;

    explicit TessaralList(const std::vector<QStringList>& rows)
    {
        Form->SetClientWidth(kViewWidth);
        Form->SetClientHeight(kViewHeight);
        View->SetParent(Form.get());
        View->SetBounds(0, 0, kViewWidth, kViewHeight);
        View->SetOptions({tlvoMultiSelect, tlvoToolTips, tlvoStriped});
        THeaderSections* columns = View->Columns();
        columns->Clear();
        for (int i = 0; i < kColumns; ++i) {
            THeaderSection* s = columns->Add();
            s->SetText(QString::fromLatin1(kCaptions[i]));
            s->SetWidth(kColumnWidths[i]);
        }
        View->BeginUpdate();
        for (const QStringList& row : rows)
            View->Items()->Add(row);
        View->EndUpdate();
        Form->Show();
        QApplication::processEvents();
        Paints = std::make_unique<bench::PaintCounter>(View->Widget());
    }

    // Selects the first row; the next press starts from there.
    void Home()
    {
        View->SetSelected(View->Items()->Items(0));
        QApplication::processEvents();
    }

    bool AtEnd() const { return View->focused() == View->Items()->Items(View->Items()->Count() - 1); }
    QWidget* Widget() const { return View->Widget(); }
};

// ---------------------------------------------------------------- the peer

class RowModel : public QAbstractTableModel {
public:
    explicit RowModel(const std::vector<QStringList>& rows)
        : Rows(rows)
    {
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(Rows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return Rows[size_t(index.row())][index.column()];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return QString::fromLatin1(kCaptions[section]);
    }

private:
    const std::vector<QStringList>& Rows;
};

struct PeerList {
    RowModel Model;
    QTreeView View;
    std::unique_ptr<bench::PaintCounter> Paints;

    explicit PeerList(const std::vector<QStringList>& rows)
        : Model(rows)
    {
        View.resize(kViewWidth, kViewHeight);
        View.setRootIsDecorated(false);
        View.setUniformRowHeights(true);
        View.setAlternatingRowColors(true);
        View.setSelectionMode(QAbstractItemView::ExtendedSelection);
        View.setModel(&Model);
        for (int i = 0; i < kColumns; ++i)
            View.setColumnWidth(i, kColumnWidths[i]);
        View.show();
        QApplication::processEvents();
        Paints = std::make_unique<bench::PaintCounter>(View.viewport());
    }

    void Home()
    {
        View.setCurrentIndex(Model.index(0, 0));
        View.scrollToTop();
        QApplication::processEvents();
    }

    bool AtEnd() const { return View.currentIndex().row() == Model.rowCount(QModelIndex()) - 1; }
    QWidget* Widget() { return &View; }
};

// ---------------------------------------------------------------- the run

// Home, then PgDn until the last row: the seconds the presses took, or -1
// when a press was not painted or the last row was not reached.
template <typename List>
double HomeToEnd(List& list, int rows)
{
    list.Home();
    bool painted = true;
    int presses = 0;
    const double start = bench::Now();
    while (!list.AtEnd() && painted && presses <= rows) {
        painted = bench::PressKeyAndWaitForPaint(list.Widget(), *list.Paints, Qt::Key_PageDown);
        ++presses;
    }
    const double seconds = list.Paints->LastPainted - start;
    return painted && list.AtEnd() ? seconds : -1;
}

// Both lists of one length, kept from one repetition to the next; the
// shorter ones go before the longer ones are made.
struct Sides {
    const std::vector<QStringList> Rows;
    TessaralList Ours{Rows};
    PeerList Peer{Rows};

    explicit Sides(int rows)
        : Rows(MakeRows(rows))
    {
    }
};
std::unique_ptr<Sides> gSides;

template <int Rows>
void PageDownHomeToEnd(benchmark::State& state)
{
    if (!gSides || int(gSides->Rows.size()) != Rows) {
        gSides.reset();
        gSides = std::make_unique<Sides>(Rows);
    }
    for (auto _ : state) {
        double tessaral = 0;
        {
            bench::ProfiledSide profiled;
            tessaral = HomeToEnd(gSides->Ours, Rows);
        }
        const double other = HomeToEnd(gSides->Peer, Rows);
        if (tessaral < 0 || other < 0)
            state.SkipWithError("a run did not reach the last row painted");
        state.counters["peer_s"] = other;
        state.SetIterationTime(std::max(tessaral, 0.0));
    }
}

const char* const kPage100k = "PgDnHomeToEnd100000Rows/Tessaral+QTreeView";
const char* const kPage1M = "PgDnHomeToEnd1000000Rows/Tessaral+QTreeView";

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    bench::SummaryReporter reporter;
    // A run at 1,000,000 rows pages through 20,000 pages on each side:
    // three repetitions, the least the summary's medians want.
    for (const bench::Program::Paired& b :
         {bench::Program::Paired{kPage100k, PageDownHomeToEnd<100000>}, {kPage1M, PageDownHomeToEnd<1000000>}})
        benchmark::RegisterBenchmark(b.Name, b.Run)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(kRepetitions);
    program.Run(reporter, {});
    gSides.reset();

    bench::SummaryTable table;
    table.Line("PgDn from the first row to the last, 100,000 rows, each painted", "QTreeView+table model", reporter,
               kPage100k, bench::Goal::Ratio(1.5));
    table.Line("PgDn from the first row to the last, 1,000,000 rows, each painted", "QTreeView+table model",
               reporter, kPage1M, bench::Goal::Ratio(1.5));
    table.Print();
    return 0;
}
