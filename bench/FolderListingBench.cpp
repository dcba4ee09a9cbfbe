// Listing a huge folder in the browser's file list beside what a Qt
// developer would write for the same job, measured in one run:
//  - the main window's local listing (TFrmSFTP::OpenLocalDir) of a folder
//    holding 20,000 empty files and 2,000 folders, in full: reading the
//    folder, the rows with name, type, size, date and attribute letters,
//    the sort (folders first, then by name) and the type names and icons of
//    the rows in view;
//  - the peer: a QTreeWidget of the same five columns and size filled from
//    QDir::entryInfoList inside setUpdatesEnabled(false) with sorting off,
//    then sorted folders first and by name, and the MIME type names and
//    theme icons set on the rows in view;
//  - the resident memory each row costs after the listing, measured in
//    fresh child processes of this program.
// Each iteration lists the folder again into the list already showing it,
// as a refresh does. The folder is made once, before any timing.
// A summary table at the end prints each figure beside the peer's and
// their ratio (below 1.0: Tessaral is ahead).

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "BenchSummary.h"
#include "BrowserWindow.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr int kFiles = 20000;
constexpr int kFolders = 2000;
constexpr int kColumns = 5;

// The folder listed by every benchmark, made once.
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
        for (int i = 0; i < kFolders; ++i)
            root.mkdir(QStringLiteral("Folder %1").arg(i, 4, 10, QChar(u'0')));
        return d;
    }();
    return dir;
}

// A memory child lists its parent's folder, named on its command line.
QString gGivenFolder;

QString FolderPath()
{
    return QDir::cleanPath(gGivenFolder.isEmpty() ? Folder().path() : gGivenFolder);
}

// ---------------------------------------------------------------- Tessaral

// The main window listing the folder, as a refresh does.
struct TessaralWindow : bench::TessaralWindow {
    void List()
    {
        bench::TessaralWindow::List(FolderPath());
        QApplication::processEvents();
    }
};

// ---------------------------------------------------------------- the peer

// Sorts folders (and "..") before files, then by name, ignoring case.
class PeerRow : public QTreeWidgetItem {
public:
    PeerRow(int kind, const QStringList& texts)
        : QTreeWidgetItem(texts)
        , Kind(kind)
    {
    }
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int otherKind = static_cast<const PeerRow&>(other).Kind;
        if (Kind != otherKind)
            return Kind > otherKind;
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
    const int Kind; // 0 file, 1 folder, 2 the ".." row
};

QString PeerAttributes(const QFileInfo& info)
{
    QString letters;
    if (!info.isWritable())
        letters += QLatin1Char('r');
    if (info.isHidden())
        letters += QLatin1Char('h');
    return letters;
}

struct PeerWindow {
    std::unique_ptr<QTreeWidget> tree;
    QMimeDatabase mimes;
    QLocale locale;

    PeerWindow(int width, int height)
        : tree(std::make_unique<QTreeWidget>())
    {
        tree->resize(width, height);
        tree->setColumnCount(kColumns);
        tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Size"),
                               QStringLiteral("Date"), QStringLiteral("Attr")});
        static const int widths[kColumns] = {280, 120, 70, 120, 40};
        for (int i = 0; i < kColumns; ++i)
            tree->setColumnWidth(i, widths[i]);
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->show();
        QApplication::processEvents();
    }

    void List()
    {
        tree->setUpdatesEnabled(false);
        tree->setSortingEnabled(false);
        tree->clear();
        const QFileInfoList entries =
            QDir(FolderPath()).entryInfoList(QDir::AllEntries | QDir::NoDot | QDir::Hidden | QDir::System);
        QList<QTreeWidgetItem*> rows;
        rows.reserve(entries.size());
        for (const QFileInfo& info : entries) {
            const QString name = info.fileName();
            if (name == QStringLiteral("..")) {
                rows.append(new PeerRow(2, {name}));
                continue;
            }
            const QString date = locale.toString(info.lastModified(), QLocale::ShortFormat);
            if (info.isDir())
                rows.append(new PeerRow(1, {name, QStringLiteral("Folder"), QString(), date, PeerAttributes(info)}));
            else
                rows.append(new PeerRow(0, {name, QString(), locale.formattedDataSize(info.size()), date,
                                            PeerAttributes(info)}));
        }
        tree->addTopLevelItems(rows);
        tree->setSortingEnabled(true);
        tree->sortByColumn(0, Qt::AscendingOrder);
        tree->setUpdatesEnabled(true);
        TypesInView();
        QApplication::processEvents();
    }

    // Type names and icons of the rows in view only.
    void TypesInView()
    {
        const QString dir = FolderPath() + QLatin1Char('/');
        QTreeWidgetItem* row = tree->itemAt(0, 0);
        const int bottom = tree->viewport()->height();
        while (row) {
            auto* peerRow = static_cast<PeerRow*>(row);
            if (peerRow->Kind == 0) {
                const QMimeType mime = mimes.mimeTypeForFile(dir + row->text(0));
                row->setText(1, mime.comment());
                row->setIcon(0, QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName())));
            } else {
                row->setIcon(0, QIcon::fromTheme(QStringLiteral("folder")));
            }
            if (tree->visualItemRect(row).bottom() >= bottom)
                break;
            row = tree->itemBelow(row);
        }
    }

    int Rows() const { return tree->topLevelItemCount(); }
};

// ---------------------------------------------------------------- benchmarks

// The peer's list has the size of the main window's file list.
int gListWidth = 700;
int gListHeight = 500;

template <typename Window>
std::unique_ptr<Window> MakeWindow()
{
    if constexpr (std::is_same_v<Window, PeerWindow>)
        return std::make_unique<PeerWindow>(gListWidth, gListHeight);
    else
        return std::make_unique<Window>();
}

template <typename Window>
void ListFolder(benchmark::State& state)
{
    auto window = MakeWindow<Window>();
    for (auto _ : state)
        window->List();
    state.counters["rows"] = window->Rows();
}

// In a fresh child process: the resident bytes a listed folder holds beyond
// the empty window, per row.
template <typename Window>
int RunMemoryChild()
{
    auto window = MakeWindow<Window>();
    QApplication::processEvents();
    return bench::PrintResidentBytesPerItem([&] {
        window->List();
        return window->Rows();
    });
}

// The folder is the parent's, so the children's setup stays out of the figure.
double MemoryPerRow(const char* self, const char* which)
{
    return bench::RunChild(self, {QStringLiteral("--memory-child=") + QString::fromLatin1(which),
                                  QStringLiteral("--folder=") + FolderPath(),
                                  QStringLiteral("--list-size=%1x%2").arg(gListWidth).arg(gListHeight)});
}

} // namespace

BENCHMARK_TEMPLATE(ListFolder, TessaralWindow)->Name("ListFolder/Tessaral")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(ListFolder, PeerWindow)->Name("ListFolder/QTreeWidget")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    const char* child = nullptr;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QStringLiteral("--folder=")))
            gGivenFolder = arg.mid(9);
        else if (arg.startsWith(QStringLiteral("--list-size="))) {
            const QStringList size = arg.mid(12).split(QLatin1Char('x'));
            gListWidth = size.value(0).toInt();
            gListHeight = size.value(1).toInt();
        } else if (std::strncmp(argv[i], "--memory-child=", 15) == 0)
            child = argv[i] + 15;
    }
    if (child && std::strcmp(child, "tessaral") == 0)
        return RunMemoryChild<TessaralWindow>();
    if (child && std::strcmp(child, "peer") == 0)
        return RunMemoryChild<PeerWindow>();
    if (!Folder().isValid())
        return 1;
    {
        const TessaralWindow window;
        gListWidth = window.Width();
        gListHeight = window.Height();
    }

    benchmark::Initialize(&argc, argv);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double oursMemory = MemoryPerRow(argv[0], "tessaral");
    const double peerMemory = MemoryPerRow(argv[0], "peer");

    bench::PrintHeader();
    bench::PrintLine("list 20000 files + 2000 folders", "ms", reporter.Time("ListFolder/Tessaral"), reporter.Time("ListFolder/QTreeWidget"));
    bench::PrintLine("memory per row (resident)", "bytes", oursMemory, peerMemory);
    return 0;
}
