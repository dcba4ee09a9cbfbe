// Folder listing and the file list's events.

#include "app/FileListRows.h"
#include "app/ListingOrder.h"
#include "app/ListingPassHook.h"
#include "app/USFTP.h"

#include "platform/rtl/DateTimeToStr.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/FindFile.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/Prefetch.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/ShellExecute.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TickCount.h"
#include "treelist/TreeListView.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The column captions are read at each listing: the show handler fills them.
struct TFileListColumn {
    const QString* Caption;
    int32_t Width;
};

QString AttributeLetters(int32_t Attr)
{
    QString letters;
    if (Attr & faReadOnly)
        letters += QLatin1Char('r');
    if (Attr & faHidden)
        letters += QLatin1Char('h');
    if (Attr & faSysFile)
        letters += QLatin1Char('s');
    if (Attr & faArchive)
        letters += QLatin1Char('a');
    return letters;
}

// The longest stretch a listing adds rows without letting messages through.
constexpr uint32_t kListingPassInterval = 50;
// Entries between two looks at the clock where one entry costs next to
// nothing.
constexpr size_t kEntriesBetweenChecks = 256;
// How many rows ahead the entries of the rows to add are fetched.
constexpr size_t kReadAhead = 8;
// The cell of a row that holds its kind code; the cells before it that the
// listing leaves empty are made too.
constexpr int32_t kKindCell = 10;

// Marks the list as being filled for one listing; a listing started inside
// it leaves the mark as it found it.
class TListFilling {
public:
    explicit TListFilling(bool& Flag) : FFlag(Flag), FBefore(Flag) { FFlag = true; }
    ~TListFilling() { FFlag = FBefore; }
    TListFilling(const TListFilling&) = delete;
    TListFilling& operator=(const TListFilling&) = delete;

private:
    bool& FFlag;
    bool FBefore;
};

// One entry of the folder being listed: its name, kind and the texts of
// its row, the texts as numbers the listing's texts know them by (0: none).
struct TListedEntry {
    QString Name;
    int32_t Kind;
    int32_t Size;
    int32_t Date;
    int32_t Attributes;
};

// The size, date and attribute texts of one listing, each made once per
// value: the entries of a folder share few of them, and their rows then
// share the texts too. An entry holds a number for each text, which keeps
// it small and saves counting references to a text once per entry.
class TListingTexts {
public:
    explicit TListingTexts(const TFrmSFTP* Form) : FForm(Form), FTexts(1) {}

    int32_t Size(int64_t Bytes)
    {
        return numberOf(FSizes, Bytes, [&] { return FForm->FormatFileSize(Bytes); });
    }
    // The text shows whole seconds, so the entries of one second share it.
    int32_t Date(TDateTime Stamp)
    {
        const int64_t second = std::llround(Stamp * MSecsPerDay) / 1000;
        return numberOf(FDates, second, [&] { return DateTimeToStr(double(second) / SecsPerDay); });
    }
    int32_t Attributes(int32_t Attr)
    {
        const int32_t shown = Attr & (faReadOnly | faHidden | faSysFile | faArchive);
        return numberOf(FAttributes, shown, [&] { return AttributeLetters(shown); });
    }
    // The text known by Number; 0 gives the empty text.
    const QString& Text(int32_t Number) const { return FTexts[size_t(Number)]; }

private:
    template <typename Key, typename Make>
    int32_t numberOf(QHash<Key, int32_t>& Numbers, Key Value, Make make)
    {
        auto it = Numbers.find(Value);
        if (it == Numbers.end()) {
            FTexts.push_back(make());
            it = Numbers.insert(Value, int32_t(FTexts.size() - 1));
        }
        return *it;
    }

    const TFrmSFTP* FForm;
    std::vector<QString> FTexts;
    QHash<int64_t, int32_t> FSizes;
    QHash<int64_t, int32_t> FDates;
    QHash<int32_t, int32_t> FAttributes;
};

// The entries read, kept in large blocks of a fixed size: growing never
// moves what was read (moving a million entries at once would hold the
// window), and each block is large enough to go back to the system when
// it is freed.
class TListedEntries {
public:
    void Add(TListedEntry Entry)
    {
        if (FBlocks.empty() || FBlocks.back().size() == kBlock) {
            FBlocks.emplace_back();
            FBlocks.back().reserve(kBlock);
        }
        FBlocks.back().push_back(std::move(Entry));
        ++FCount;
    }
    size_t Count() const { return FCount; }
    // The entry added Index-th, counting from 0.
    TListedEntry& At(size_t Index) { return FBlocks[Index / kBlock][Index % kBlock]; }
    // Every entry, in the order added, while Visit says to go on; false
    // when it stopped.
    template <typename Visit>
    bool ForEach(Visit visit)
    {
        for (std::vector<TListedEntry>& block : FBlocks)
            for (TListedEntry& e : block)
                if (!visit(e))
                    return false;
        return true;
    }
    void Clear()
    {
        FBlocks.clear();
        FCount = 0;
    }

private:
    static constexpr size_t kBlock = 65536;
    std::vector<std::vector<TListedEntry>> FBlocks;
    size_t FCount = 0;
};

TTreeListItem* AddRow(TTreeListView* View, const std::array<QString, 5>& Cells, const QString& Kind)
{
    TTreeListItem* row = View->Items()->Add(Cells[0]);
    // Room for every cell at once instead of growing twice.
    row->RecordItems()->SetCapacity(kKindCell + 1);
    for (int32_t i = 1; i < int32_t(Cells.size()); ++i)
        if (!Cells[size_t(i)].isEmpty())
            row->SetRecordItemsText(i, Cells[size_t(i)]);
    row->SetRecordItemsText(kKindCell, Kind);
    return row;
}

} // namespace

bool TFrmSFTP::OpenLocalDir(QString Path, const QString& SelectedName)
{
    // Not trimmed: every path comes from the file system, a row or the
    // folder line, and names may begin or end with blanks.
    if (Path.isEmpty())
        return true;
    // One trailing delimiter goes; the root keeps its own.
    if (Path.size() > 1 && Path.endsWith(PathDelim))
        Path.chop(1);
    // ".." is taken off in the text, as a shell's cd does, and the folder
    // the line will show is the one tested and listed: after entering
    // through a link, going up leads back to where the user came from.
    const QString fullPath = ExpandFileName(Path);
    if (!DirectoryExists(fullPath))
        return true;

    // A listing that starts while this one lets messages through (a click,
    // a key, a command) takes the list over; this one then stops adding.
    const uint32_t generation = ++FListingGeneration;
    const TListFilling filling(FListBeingFilled);

    // Messages are let through after each folder row, and at least every
    // kListingPassInterval milliseconds, so a folder of many files keeps
    // the window alive too.
    uint32_t lastPass = GetTickCount();
    const auto passMessages = [&](TListingStep Step) {
        ListingPassHook(Step);
        Application->ProcessMessages();
        lastPass = GetTickCount();
        return generation == FListingGeneration;
    };
    const auto passWhenDue = [&](TListingStep Step) {
        return GetTickCount() - lastPass < kListingPassInterval || passMessages(Step);
    };

    TTreeListView* view = FileViewLocalNew;
    view->BeginUpdate();
    view->Columns()->Clear();
    // The rows of a huge folder listed before take a while to free: they
    // go at once and are freed between messages afterwards.
    view->Items()->ClearFreeingLater();
    const TFileListColumn columns[] = {
        {&strColName, 280}, {&strColType, 120}, {&strColSize, 70}, {&strColDate, 120}, {&strColAttr, 40}};
    for (const TFileListColumn& column : columns) {
        THeaderSection* section = view->Columns()->Add();
        section->SetText(*column.Caption);
        section->SetWidth(column.Width);
    }

    lbLocalDir->SetText(fullPath);
    const bool isRoot = fullPath == PathDelim;

    // The folder is read first and its rows added afterwards in the order
    // the list's sort gives them, which that sort then only confirms: a
    // large folder is not sorted through its rows' cells, and the rows lie
    // in memory in the order they are shown.
    TListedEntries entries;
    TListingTexts texts(this);
    TSearchRec entry;
    if (FindFirst(IncludeTrailingPathDelimiter(fullPath) + QStringLiteral("*.*"), faAnyFile, entry) == 0) {
        do {
            if (entry.Name == QStringLiteral("."))
                continue;
            if (entry.Name == QStringLiteral("..")) {
                if (!isRoot)
                    entries.Add({entry.Name, 2, 0, 0, 0});
                continue;
            }
            const int32_t attr = entry.Attr();
            const bool folder = attr & faDirectory;
            entries.Add({entry.Name, folder ? 1 : 0, folder ? 0 : texts.Size(entry.Size()), texts.Date(entry.TimeStamp()),
                         texts.Attributes(attr)});
            if (!passWhenDue(TListingStep::Reading)) {
                FindClose(entry);
                return true;
            }
        } while (FindNext(entry) == 0);
        FindClose(entry);
    }
    // The steps between reading and adding, and between adding and the
    // sort, run each after a fresh pass, so none of them adds its time to
    // a stretch already under way.
    if (!passMessages(TListingStep::Reading))
        return true;
    std::vector<TListingOrderEntry> order;
    order.reserve(entries.Count());
    // The memory of a million entries' places is touched as it is filled,
    // which takes a while too.
    const bool gathered = entries.ForEach([&](TListedEntry& e) {
        order.push_back({&e.Name, e.Kind, order.size()});
        return order.size() % kEntriesBetweenChecks != 0 || passWhenDue(TListingStep::Ordering);
    });
    if (!gathered)
        return true;
    // A million names take seconds to sort: the sort lets messages through
    // as the reading does.
    if (!SortForListing(order, [&] { return passWhenDue(TListingStep::Ordering); }))
        return true;
    // Room for every row at once: growing the list step by step would copy
    // its million entries again and again, each time in one stretch.
    view->Items()->SetCapacity(view->Items()->Count() + int32_t(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        // The entries are read in an order of their own: each is asked for
        // from memory a few rows ahead, and its name a few rows after that.
        if (i + kReadAhead < order.size())
            Prefetch<true>(&entries.At(order[i + kReadAhead].Index));
        if (i + kReadAhead / 2 < order.size())
            Prefetch(entries.At(order[i + kReadAhead / 2].Index).Name.constData());
        TListedEntry& e = entries.At(order[i].Index);
        if (e.Kind == 2)
            AddRow(view, {e.Name}, QStringLiteral("2"));
        else if (e.Kind == 1)
            AddRow(view, {e.Name, QStringLiteral("Folder"), QString(), texts.Text(e.Date), texts.Text(e.Attributes)},
                   QStringLiteral("1"));
        else
            AddRow(view, {e.Name, QString(), texts.Text(e.Size), texts.Text(e.Date), texts.Text(e.Attributes)},
                   QStringLiteral("0"));
        const bool folder = e.Kind == 1;
        // The row holds the name now: the entry lets go of it here, so that
        // freeing a million entries is not one stretch after the rows.
        e.Name = QString();
        if ((folder || GetTickCount() - lastPass >= kListingPassInterval) && !passMessages(TListingStep::Adding))
            return true;
    }
    order.clear();
    entries.Clear();
    if (!passMessages(TListingStep::Adding))
        return true;

    // The list's sort confirms a million rows in order in about a second:
    // it lets messages through as the steps before, and the steps after it
    // start after a fresh pass. Should a pass change the rows otherwise,
    // the sort of EndUpdate puts them in order.
    if (!view->sort([&] { return passWhenDue(TListingStep::Sorting); }) && generation != FListingGeneration)
        return true;
    if (!passMessages(TListingStep::Sorting))
        return true;
    view->EndUpdate();

    view->BeginUpdate();
    LoadFileIcon(view, ImageListLocal, GetLocalRootDir());
    view->EndUpdate();

    OpenLocalDrives(lbLocalDir->Text());

    if (!SelectedName.isEmpty()) {
        // Compared in place: a lower-cased copy of every name of a huge
        // folder would take a while.
        for (int32_t i = 0; i < view->Items()->Count(); ++i) {
            TTreeListItem* row = view->Items()->Items(i);
            if (SameText(row->CellText(0), SelectedName)) {
                view->SetSelected(row);
                view->BeginUpdate();
                view->sort();
                view->EndUpdate();
                break;
            }
        }
    }
    return true;
}

QString TFrmSFTP::GetLocalRootDir() const
{
    const QString dir = lbLocalDir->Text();
    // A backslash is an ordinary character of a name here, not a delimiter.
    if (dir.endsWith(PathDelim))
        return dir;
    return dir + PathDelim;
}

QString TFrmSFTP::FormatFileSize(int64_t Size) const
{
    static const char* const units[] = {"Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    int e = 0;
    while (double(Size) > double(std::pow(1024.0f, float(e + 1))))
        ++e;
    const long double quotient = (long double)Size / std::pow(1024.0L, e);
    return FormatFloat(QStringLiteral("###0.##"), quotient) + QLatin1Char(' ') + QLatin1String(units[e]);
}


void TFrmSFTP::FileViewLocalNewCompareItems(TObject*, TTreeListItem* item1, TTreeListItem* item2, int32_t& result)
{
    result = KindAndNameOrder(KindCodeOf(item1->CellText(10), 0), item1->CellText(0), KindCodeOf(item2->CellText(10), 0),
                              item2->CellText(0));
}

void TFrmSFTP::FileViewLocalNewSortKey(TObject*, TTreeListItem* item, TTreeListSortKey& key)
{
    key = KindAndNameKey(KindCodeOf(item->CellText(10), 0), item->CellText(0));
}

void TFrmSFTP::FileViewLocalNewClick(TObject*)
{
    FocusedView = 1;
}

void TFrmSFTP::FileViewLocalNewEnter(TObject*)
{
    FocusedView = 1;
}

void TFrmSFTP::FileViewLocalNewDblClick(TObject*)
{
    TTreeListItem* row = ListBeingFilled() ? nullptr : GetSelectedItem(FileViewLocalNew);
    if (!row)
        return;
    const QString kind = row->RecordItemsText(10);
    if (kind == QStringLiteral("0")) {
        ShellExecuteW(Handle(), QStringLiteral("open"), GetLocalRootDir() + row->RecordItemsText(0), QString(),
                      QString(), SW_SHOWNORMAL);
    } else if (kind == QStringLiteral("1")) {
        OpenLocalDir(GetLocalRootDir() + row->RecordItemsText(0), QStringLiteral(".."));
    } else if (kind == QStringLiteral("2")) {
        const QString current = lbLocalDir->Text();
        OpenLocalDir(GetLocalRootDir() + QStringLiteral(".."), current.mid(current.lastIndexOf(PathDelim) + 1));
    }
}

void TFrmSFTP::FileViewLocalNewKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    if (Key == 13)
        FileViewLocalNewDblClick(FileViewLocalNew);
    if (Key == 46)
        AcDeleteExecute(FileViewLocalNew);
}

void TFrmSFTP::FileViewLocalNewVScrollBarChange(TObject*)
{
    FileViewLocalNew->BeginUpdate();
    LoadFileIcon(FileViewLocalNew, ImageListLocal, GetLocalRootDir());
    FileViewLocalNew->EndUpdate();
}
