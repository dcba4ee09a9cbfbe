// The tree-list view beside the widget a Qt developer would pick for the
// same list, a QTreeWidget with the same columns, measured in one run:
//  - filling 100,000 file-list rows of 11 cells inside one update bracket
//    and sorting them (the view through a compare handler ordering by kind
//    code and name, the peer by its name column);
//  - one full repaint of a 1000 x 800 view scrolled to the middle of those
//    rows, both widgets rendered into an image the same way: a paint
//    request that draws every row, and the same after scrolling by a row
//    (the view then finds its first visible row again);
//  - the resident memory each row costs after the fill, measured in fresh
//    child processes of this program.
// A summary table at the end prints each figure beside the peer's and
// their ratio (below 1.0: Tessaral is ahead).

#include "platform/wcl/TForm.h"
#include "platform/wcl/TScrollBar.h"
#include "treelist/TreeListView.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>
#include "BenchSummary.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kViewWidth = 1000;
constexpr int kViewHeight = 800;
constexpr int kColumns = 5;
const int kColumnWidths[kColumns] = {300, 120, 100, 150, 60};

// One file-list row: name, type, size text, date text, attribute letters
// and, in cell 10, the kind code ("0" file, "1" folder, "2" the ".." row).
struct Row {
    QString name, type, size, date, attr, kind;
};

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = [] {
        static const char* const stems[] = {"report", "Invoice", "photo", "IMG_", "notes", "Backup",
                                            "data",   "README",  "draft", "Song", "video", "archive"};
        static const char* const exts[] = {".txt", ".pdf", ".jpg", ".png", ".mp3", ".zip", ".cpp", ".md"};
        static const char* const types[] = {"Text Document", "PDF Document", "JPEG Image", "PNG Image",
                                            "MP3 Audio",     "Zip Archive",  "C++ Source", "Markdown"};
        std::vector<Row> out;
        out.reserve(kRows);
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) & 0xFFFFFF;
        };
        out.push_back({QStringLiteral(".."), QString(), QString(), QString(), QString(), QStringLiteral("2")});
        for (int i = 1; i < kRows; ++i) {
            Row r;
            const uint32_t n = next();
            const bool folder = n % 10 == 0;
            const QString stem = QString::fromLatin1(stems[n % 12]);
            if (folder) {
                r.name = stem + QStringLiteral(" folder ") + QString::number(next() % 100000);
                r.type = QStringLiteral("Folder");
                r.kind = QStringLiteral("1");
            } else {
                const int e = int(next() % 8);
                r.name = stem + QString::number(next() % 1000000) + QString::fromLatin1(exts[e]);
                r.type = QString::fromLatin1(types[e]);
                r.size = QString::number(next() % 100000) + QStringLiteral(" KB");
                r.kind = QStringLiteral("0");
            }
            r.date = QStringLiteral("%1.%2.20%3 %4:%5")
                         .arg(next() % 28 + 1, 2, 10, QChar(u'0'))
                         .arg(next() % 12 + 1, 2, 10, QChar(u'0'))
                         .arg(next() % 25 + 10)
                         .arg(next() % 24, 2, 10, QChar(u'0'))
                         .arg(next() % 60, 2, 10, QChar(u'0'));
            r.attr = (n & 0x100) ? QStringLiteral("A") : QStringLiteral("RA");
            out.push_back(std::move(r));
        }
        return out;
    }();
    return rows;
}

// The names compared code unit by code unit after the ASCII letters are
// lower-cased, without building lower-cased copies.
bool NameLess(const QString& a, const QString& b)
{
    auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = fold(a[i].unicode());
        const char16_t y = fold(b[i].unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// ---------------------------------------------------------------- Tessaral

// The view with its vertical scroll bar reachable, to scroll to the middle.
class BenchView : public TTreeListView {
public:
    using TTreeListView::TTreeListView;
    using TTreeListView::F_VScroll;
    using TTreeListView::f_invalidateAll;
};

struct TessaralList {
    std::unique_ptr<TForm> form;
    BenchView* view = nullptr;

    TessaralList()
        : form(std::make_unique<TForm>(nullptr))
    {
        form->SetClientWidth(kViewWidth);
        form->SetClientHeight(kViewHeight);
        view = new BenchView(form.get());
        view->SetParent(form.get());
        view->SetBounds(0, 0, kViewWidth, kViewHeight);
        view->SetOptions({tlvoMultiSelect, tlvoToolTips, tlvoStriped});
        THeaderSections* columns = view->Columns();
        columns->Clear();
        static const char* const captions[kColumns] = {"Name", "Type", "Size", "Date modified", "Attr"};
        for (int i = 0; i < kColumns; ++i) {
            THeaderSection* s = columns->Add();
            s->SetText(QString::fromLatin1(captions[i]));
            s->SetWidth(kColumnWidths[i]);
        }
        // The application's kind-and-name rule: descending kind code, then
        // the ASCII-lower-cased names; never equal.
        view->OnCompareItems = [](TObject*, TTreeListItem* item1, TTreeListItem* item2, int32_t& result) {
            const QString k1 = item1->GetRecordItemsText(10);
            const QString k2 = item2->GetRecordItemsText(10);
            if (k1 != k2) {
                result = k1 > k2 ? -1 : 1;
                return;
            }
            result = NameLess(item1->Text(), item2->Text()) ? -1 : 1;
        };
        form->Show();
        QApplication::processEvents();
    }

    void Fill()
    {
        view->BeginUpdate();
        TTreeListItems* items = view->Items();
        for (const Row& r : Rows()) {
            TTreeListItem* item = items->Add(r.name);
            if (!r.type.isEmpty())
                item->SetRecordItemsText(1, r.type);
            if (!r.size.isEmpty())
                item->SetRecordItemsText(2, r.size);
            item->SetRecordItemsText(3, r.date);
            item->SetRecordItemsText(4, r.attr);
            item->SetRecordItemsText(10, r.kind);
        }
        view->sort();
        view->EndUpdate();
        QApplication::processEvents();
    }

    void ScrollToMiddle()
    {
        TScrollBar* bar = view->F_VScroll;
        bar->SetParams(kRows / 2, 0, std::max(bar->Max(), kRows));
        QApplication::processEvents();
    }

    // A paint request that draws every row afresh, rendered like the peer's.
    void Render(QImage& image)
    {
        view->f_invalidateAll = true;
        view->Invalidate();
        view->Widget()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }

    // The same after a scroll: the repaint the scroll asked for (the view
    // finds its first visible row again from the scroll position), then
    // the window's paint, which shows the drawn picture.
    void ScrollAndRender(QImage& image, int step)
    {
        view->F_VScroll->SetPosition(kRows / 2 + step);
        view->internRepaint();
        view->Invalidate();
        view->Widget()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }
};

// ---------------------------------------------------------------- the peer

struct PeerList {
    std::unique_ptr<QTreeWidget> tree;

    PeerList()
        : tree(std::make_unique<QTreeWidget>())
    {
        tree->resize(kViewWidth, kViewHeight);
        tree->setColumnCount(11);
        tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Size"),
                               QStringLiteral("Date modified"), QStringLiteral("Attr")});
        for (int i = 0; i < kColumns; ++i)
            tree->setColumnWidth(i, kColumnWidths[i]);
        for (int i = kColumns; i < 11; ++i)
            tree->setColumnHidden(i, true);
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setAlternatingRowColors(true);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->show();
        QApplication::processEvents();
    }

    void Fill()
    {
        tree->setUpdatesEnabled(false);
        QList<QTreeWidgetItem*> items;
        items.reserve(kRows);
        for (const Row& r : Rows()) {
            auto* item = new QTreeWidgetItem();
            item->setText(0, r.name);
            if (!r.type.isEmpty())
                item->setText(1, r.type);
            if (!r.size.isEmpty())
                item->setText(2, r.size);
            item->setText(3, r.date);
            item->setText(4, r.attr);
            item->setText(10, r.kind);
            items.append(item);
        }
        tree->addTopLevelItems(items);
        tree->sortItems(0, Qt::AscendingOrder);
        tree->setUpdatesEnabled(true);
        QApplication::processEvents();
    }

    void ScrollToMiddle()
    {
        tree->scrollToItem(tree->topLevelItem(kRows / 2), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
    }

    void Render(QImage& image)
    {
        tree->viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }

    void ScrollAndRender(QImage& image, int step)
    {
        tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->value() + (step ? 1 : -1));
        Render(image);
    }
};

// ---------------------------------------------------------------- benchmarks

template <typename List>
void FillAndSort(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<List>();
        state.ResumeTiming();
        list->Fill();
        state.PauseTiming();
        list.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

// A filled list scrolled to the middle, rendered once per iteration by
// render(list, image, iteration).
template <typename List, typename Render>
void RepaintInTheMiddle(benchmark::State& state, const Render& render)
{
    List list;
    list.Fill();
    list.ScrollToMiddle();
    QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
    int iteration = 0;
    for (auto _ : state) {
        render(list, image, iteration++);
        benchmark::DoNotOptimize(image.constBits());
    }
}

template <typename List>
void FullRepaint(benchmark::State& state)
{
    RepaintInTheMiddle<List>(state, [](List& list, QImage& image, int) { list.Render(image); });
}

// Alternates between two neighbouring rows in the middle.
template <typename List>
void ScrollRepaint(benchmark::State& state)
{
    RepaintInTheMiddle<List>(state, [](List& list, QImage& image, int i) { list.ScrollAndRender(image, i % 2); });
}

// In a fresh child process: the resident bytes a filled list holds beyond
// the empty one, per row.
template <typename List>
int RunMemoryChild()
{
    List list;
    QApplication::processEvents();
    return bench::PrintResidentBytesPerItem([&] {
        list.Fill();
        return kRows;
    });
}

double MemoryPerRow(const char* self, const char* which)
{
    return bench::RunChild(self, {QStringLiteral("--memory-child=") + QString::fromLatin1(which)});
}

} // namespace

BENCHMARK_TEMPLATE(FillAndSort, TessaralList)->Name("FillAndSort/Tessaral")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(FillAndSort, PeerList)->Name("FillAndSort/QTreeWidget")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(FullRepaint, TessaralList)->Name("FullRepaint/Tessaral")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(FullRepaint, PeerList)->Name("FullRepaint/QTreeWidget")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(ScrollRepaint, TessaralList)->Name("ScrollRepaint/Tessaral")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(ScrollRepaint, PeerList)->Name("ScrollRepaint/QTreeWidget")->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory-child=tessaral") == 0)
            return RunMemoryChild<TessaralList>();
        if (std::strcmp(argv[i], "--memory-child=peer") == 0)
            return RunMemoryChild<PeerList>();
    }
    Rows();

    benchmark::Initialize(&argc, argv);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double oursMemory = MemoryPerRow(argv[0], "tessaral");
    const double peerMemory = MemoryPerRow(argv[0], "peer");

    bench::PrintHeader();
    bench::PrintLine("fill 100000 rows + sort", "ms", reporter.Time("FillAndSort/Tessaral"), reporter.Time("FillAndSort/QTreeWidget"));
    bench::PrintLine("full repaint 1000x800, middle", "ms", reporter.Time("FullRepaint/Tessaral"), reporter.Time("FullRepaint/QTreeWidget"));
    bench::PrintLine("scroll one row + full repaint", "ms", reporter.Time("ScrollRepaint/Tessaral"), reporter.Time("ScrollRepaint/QTreeWidget"));
    bench::PrintLine("memory per row (resident)", "bytes", oursMemory, peerMemory);
    benchmark::Shutdown();
    return 0;
}
