#include "DatedFiles.h"
#include "MainWindowTest.h"
#include "MessagePasses.h"

#include "app/ListingOrder.h"
#include "app/ListingPassHook.h"
#include "app/USFTP.h"
#include "platform/rtl/DateTimeToStr.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/FindFile.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TEdit.h"
#include "treelist/TreeListView.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QString Selected(TTreeListView* View)
{
    TTreeListItem* row = View->Selected();
    return row && row->Selected() ? row->RecordItemsText(0) : QString();
}

} // namespace

TEST_F(TMainWindowTest, RowsComeParentFirstThenFoldersThenFilesByNameIgnoringAsciiCase)
{
    for (const char* name : {"cherry", "Banana", "apple", "_x", "Zeta", "10"})
        MakeFile(QString::fromLatin1(name));
    MakeFolder(QStringLiteral("Dir_b"));
    MakeFolder(QStringLiteral("dir_A"));
    ListDir();
    EXPECT_EQ(RowNames(), (QStringList{"..", "dir_A", "Dir_b", "10", "_x", "apple", "Banana", "cherry", "Zeta"}));
    EXPECT_EQ(Row(QStringLiteral(".."))->RecordItemsText(10), QStringLiteral("2"));
    EXPECT_EQ(Row(QStringLiteral("dir_A"))->RecordItemsText(10), QStringLiteral("1"));
    EXPECT_EQ(Row(QStringLiteral("apple"))->RecordItemsText(10), QStringLiteral("0"));
}

TEST_F(TMainWindowTest, AClickOnTheSortedColumnsHeaderInvertsTheWholeOrder)
{
    MakeFile(QStringLiteral("b.txt"));
    MakeFile(QStringLiteral("a.txt"));
    MakeFolder(QStringLiteral("sub"));
    ListDir();
    MouseClick(List(), TPoint(40, 8));
    ProcessEvents();
    EXPECT_EQ(RowNames(), (QStringList{"b.txt", "a.txt", "sub", ".."}));
}

TEST_F(TMainWindowTest, ColumnsAndCellsOfFoldersAndFiles)
{
    MakeFile(QStringLiteral("data.bin"), 1536);
    MakeFolder(QStringLiteral("sub"));
    ListDir();
    THeaderSections* columns = List()->Columns();
    ASSERT_EQ(columns->Count(), 5);
    const QStringList captions{"Name", "Type", "Size", "Date modified", "Attr"};
    const int widths[] = {280, 120, 70, 120, 40};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(columns->Items(i)->Text(), captions[i]);
        EXPECT_EQ(columns->Items(i)->Width(), widths[i]);
    }
    TTreeListItem* file = Row(QStringLiteral("data.bin"));
    EXPECT_EQ(file->RecordItemsText(2), QStringLiteral("1.5 KB"));
    EXPECT_FALSE(file->RecordItemsText(3).isEmpty());
    TTreeListItem* folder = Row(QStringLiteral("sub"));
    EXPECT_EQ(folder->RecordItemsText(1), QStringLiteral("Folder"));
    EXPECT_EQ(folder->RecordItemsText(2), QString());
    EXPECT_FALSE(folder->RecordItemsText(3).isEmpty());
    TTreeListItem* parent = Row(QStringLiteral(".."));
    EXPECT_EQ(parent->RecordItemsText(1), QString());
    EXPECT_EQ(parent->RecordItemsText(3), QString());
}

TEST_F(TMainWindowTest, EveryRowShowsItsOwnLastWriteTimeWhateverTheYear)
{
    const std::vector<TDatedEntry> dated = MakeDatedEntries(DirPath());
    ASSERT_GE(dated.size(), 4u); // 1970, 1975 and 2200 at least, beside 2021
    ListDir();
    for (const TDatedEntry& entry : dated) {
        TTreeListItem* row = Row(entry.Name);
        ASSERT_TRUE(row) << entry.Name.toStdString();
        // Odd seconds stay odd too (13:45:31), not cut to the packed date's two.
        EXPECT_EQ(row->RecordItemsText(3), DateTimeToStr(entry.Written)) << entry.Name.toStdString();
    }
}

TEST_F(TMainWindowTest, AttributeLettersInFixedOrder)
{
    MakeFile(QStringLiteral("plain"));
    MakeFile(QStringLiteral("locked"), 0, faReadOnly);
    MakeFolder(QStringLiteral("folder"));
    const bool dos = KeepsDosAttributes();
    if (dos) {
        MakeFile(QStringLiteral("all"), 0, faArchive | faHidden | faReadOnly);
        MakeFile(QStringLiteral("sys"), 0, faSysFile | faArchive);
    }
    ListDir();
    EXPECT_EQ(Row(QStringLiteral("plain"))->RecordItemsText(4), QString());
    EXPECT_EQ(Row(QStringLiteral("locked"))->RecordItemsText(4), QStringLiteral("r"));
    EXPECT_EQ(Row(QStringLiteral("folder"))->RecordItemsText(4), QString());
    if (dos) {
        EXPECT_EQ(Row(QStringLiteral("all"))->RecordItemsText(4), QStringLiteral("rha"));
        EXPECT_EQ(Row(QStringLiteral("sys"))->RecordItemsText(4), QStringLiteral("sa"));
    }
    QFile::setPermissions(PathOf(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner);
    if (dos)
        QFile::setPermissions(PathOf(QStringLiteral("all")), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(TMainWindowTest, FileSizeTexts)
{
    const struct {
        int64_t Size;
        const char* Text;
    } cases[] = {{0, "0 Bytes"},
                 {1023, "1023 Bytes"},
                 {1024, "1024 Bytes"},
                 {1025, "1 KB"},
                 {1536, "1.5 KB"},
                 {1000000, "976.56 KB"},
                 {1048575, "1024 KB"},
                 {1048576, "1024 KB"},
                 {1048577, "1 MB"},
                 {123456789, "117.74 MB"},
                 {int64_t(5) << 40, "5 TB"},
                 {INT64_MAX, "8 EB"}};
    for (const auto& c : cases)
        EXPECT_EQ(Form->FormatFileSize(c.Size), QString::fromLatin1(c.Text)) << c.Size;
}

TEST_F(TMainWindowTest, ATrailingDelimiterIsDroppedOnce)
{
    MakeFile(QStringLiteral("sub/inner.txt"));
    const QStringList expected{"..", "inner.txt"};
    for (const QString& path : {PathOf("sub"), PathOf("sub/"), PathOf("sub//")}) {
        ListDir();
        Form->OpenLocalDir(path, QString());
        EXPECT_EQ(RowNames(), expected) << path.toStdString();
        EXPECT_TRUE(Form->lbLocalDir->Text().startsWith(PathOf("sub"))) << path.toStdString();
    }
    Form->OpenLocalDir(PathOf("sub"), QString());
    EXPECT_EQ(Form->lbLocalDir->Text(), PathOf("sub"));
    EXPECT_EQ(Form->GetLocalRootDir(), PathOf("sub/"));
}

TEST_F(TMainWindowTest, ABackslashEndingAFolderNameIsPartOfTheName)
{
    MakeFile(QStringLiteral("back\\/inner.txt"));
    Form->OpenLocalDir(PathOf(QStringLiteral("back\\")), QString());
    EXPECT_EQ(RowNames(), (QStringList{"..", "inner.txt"}));
    EXPECT_EQ(Form->GetLocalRootDir(), PathOf(QStringLiteral("back\\/")));
}

TEST_F(TMainWindowTest, TheRootIsListedWithoutParentRow)
{
    for (const QString& path : {QStringLiteral("/"), QStringLiteral("/.."), QStringLiteral("//")}) {
        Form->OpenLocalDir(path, QString());
        EXPECT_EQ(Form->lbLocalDir->Text(), QStringLiteral("/")) << path.toStdString();
        EXPECT_EQ(Form->GetLocalRootDir(), QStringLiteral("/"));
        EXPECT_FALSE(RowNames().contains(QStringLiteral(".."))) << path.toStdString();
        EXPECT_TRUE(RowNames().contains(QStringLiteral("tmp")));
    }
}

TEST_F(TMainWindowTest, AMissingFolderOrEmptyPathChangesNothing)
{
    MakeFile(QStringLiteral("kept.txt"));
    ListDir();
    const QStringList before = RowNames();
    for (const QString& path : {QString(), QStringLiteral("  \t"), PathOf("missing")}) {
        SCOPED_TRACE("path \"" + path.toStdString() + "\"");
        EXPECT_TRUE(Form->OpenLocalDir(path, QString()));
        EXPECT_EQ(RowNames(), before);
        EXPECT_EQ(Form->lbLocalDir->Text(), DirPath());
        if (HasFailure())
            return;
    }
}

TEST_F(TMainWindowTest, TheSelectedNameMatchesIgnoringAsciiCaseOnly)
{
    MakeFile(QStringLiteral("Report.TXT"));
    MakeFile(QStringLiteral("\u00c4rger"));
    ListDir(QString(), QStringLiteral("report.txt"));
    EXPECT_EQ(Selected(List()), QStringLiteral("Report.TXT"));
    EXPECT_EQ(List()->selCount(), 1);
    ListDir(QString(), QStringLiteral("\u00e4rger"));
    EXPECT_EQ(List()->selCount(), 0);
}

TEST_F(TMainWindowTest, EnterOnAFolderEntersItAndSelectsParentRowEnterOnParentGoesBackToTheFolderLeft)
{
    MakeFile(QStringLiteral("sub/inner.txt"));
    MakeFolder(QStringLiteral("other"));
    ListDir();
    FocusList(Row(QStringLiteral("sub")));
    ASSERT_EQ(Selected(List()), QStringLiteral("sub"));
    PostKeyClick(List(), Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Form->lbLocalDir->Text(), PathOf("sub"));
    EXPECT_EQ(RowNames(), (QStringList{"..", "inner.txt"}));
    EXPECT_EQ(Selected(List()), QStringLiteral(".."));
    PostKeyClick(List(), Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Form->lbLocalDir->Text(), DirPath());
    EXPECT_EQ(Selected(List()), QStringLiteral("sub"));
    EXPECT_EQ(List()->selCount(), 1);
}

TEST_F(TMainWindowTest, EnterOnAFileOpensItWithTheDesktopLauncher)
{
    TRecordingLauncher launcher;
    MakeFile(QStringLiteral("read me.txt"), 3);
    ListDir();
    FocusList(Row(QStringLiteral("read me.txt")));
    PostKeyClick(List(), Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(launcher.Opened(), PathOf("read me.txt"));
    EXPECT_EQ(Form->lbLocalDir->Text(), DirPath());
}

TEST_F(TMainWindowTest, ADoubleClickOnAFolderEntersIt)
{
    MakeFolder(QStringLiteral("sub/deeper"));
    ListDir();
    TTreeListItem* sub = Row(QStringLiteral("sub"));
    MouseDoubleClick(List(), RowPoint(sub));
    ProcessEvents();
    EXPECT_EQ(Form->lbLocalDir->Text(), PathOf("sub"));
    EXPECT_EQ(RowNames(), (QStringList{"..", "deeper"}));
}

TEST_F(TMainWindowTest, DeleteAndShiftDeleteInTheListAskToDeleteTheSelectedRow)
{
    MakeFile(QStringLiteral("victim.txt"));
    ListDir();
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        SCOPED_TRACE(modifiers == Qt::NoModifier ? "Delete" : "Shift+Delete");
        // Delete lists the folder again, without a selection.
        FocusList(Row(QStringLiteral("victim.txt")));
        auto answer = AnswerNextDialog(QStringLiteral("No"));
        PostKeyClick(List(), Qt::Key_Delete, modifiers);
        ProcessEvents();
        EXPECT_TRUE(answer->Answered);
        EXPECT_TRUE(answer->Text.contains(QStringLiteral("victim.txt")));
        EXPECT_TRUE(QFile::exists(PathOf("victim.txt")));
        if (HasFailure())
            return;
    }
}

TEST_F(TMainWindowTest, AListingStartedWhileAnotherAddsRowsLeavesOnlyItsOwnRows)
{
    for (int i = 0; i < 20; ++i)
        MakeFolder(QStringLiteral("big/f%1").arg(i, 2, 10, QLatin1Char('0')));
    MakeFile(QStringLiteral("small/only.txt"));
    ListDir(QStringLiteral("small"));
    // The first folder row of the big listing lets this through.
    QTimer::singleShot(0, [this] { Form->OpenLocalDir(PathOf("small"), QString()); });
    Form->OpenLocalDir(PathOf("big"), QString());
    ProcessEvents();
    EXPECT_EQ(Form->lbLocalDir->Text(), PathOf("small"));
    EXPECT_EQ(RowNames(), (QStringList{"..", "only.txt"}));
}

// Entered through a link, ".." leads to the folder the line showed before
// (the logical parent), and the rows are those of the folder the line shows,
// even where the link's own parent holds entries of the same names.
TEST_F(TMainWindowTest, TheParentRowAfterEnteringThroughALinkListsTheLogicalParent)
{
    MakeFile(QStringLiteral("real/deep/inner.txt"));
    MakeFile(QStringLiteral("real/notes.txt"), 1);
    MakeFile(QStringLiteral("home/notes.txt"), 2048);
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("real/deep")), PathOf(QStringLiteral("home/via"))));
    ListDir(QStringLiteral("home"));
    FocusList(Row(QStringLiteral("via")));
    PostKeyClick(List(), Qt::Key_Return);
    ProcessEvents();
    ASSERT_EQ(Form->lbLocalDir->Text(), PathOf(QStringLiteral("home/via")));
    ASSERT_EQ(RowNames(), (QStringList{"..", "inner.txt"}));
    ASSERT_EQ(Selected(List()), QStringLiteral(".."));

    PostKeyClick(List(), Qt::Key_Return);
    ProcessEvents();

    EXPECT_EQ(Form->lbLocalDir->Text(), PathOf(QStringLiteral("home")));
    EXPECT_EQ(RowNames(), (QStringList{"..", "via", "notes.txt"}));
    EXPECT_EQ(Row(QStringLiteral("notes.txt"))->RecordItemsText(2), QStringLiteral("2 KB"));
    EXPECT_EQ(Selected(List()), QStringLiteral("via"));
    // The same path given directly lists the same folder.
    Form->OpenLocalDir(PathOf(QStringLiteral("home/via/..")), QString());
    EXPECT_EQ(Form->lbLocalDir->Text(), PathOf(QStringLiteral("home")));
    EXPECT_EQ(RowNames(), (QStringList{"..", "via", "notes.txt"}));
}

// A folder whose name begins or ends with blanks or a control character is
// entered as itself, beside its sibling without them, listed again as itself
// and left back to its own row.
TEST_F(TMainWindowTest, AFolderNamedWithBlanksIsEnteredAsItself)
{
    for (const QString& name : {QStringLiteral("data "), QStringLiteral(" data"), QStringLiteral("data\t")}) {
        SCOPED_TRACE(name.toStdString());
        MakeFile(name + QStringLiteral("/mine.txt"));
        MakeFile(QStringLiteral("data/sibling.txt"));
        ListDir();
        FocusList(Row(name));
        ASSERT_EQ(Selected(List()), name);
        PostKeyClick(List(), Qt::Key_Return);
        ProcessEvents();
        EXPECT_EQ(Form->lbLocalDir->Text(), PathOf(name));
        EXPECT_EQ(RowNames(), (QStringList{"..", "mine.txt"}));
        PostKeyClick(List(), Qt::Key_F5);
        ProcessEvents();
        EXPECT_EQ(RowNames(), (QStringList{"..", "mine.txt"}));
        FocusList(Row(QStringLiteral("..")));
        PostKeyClick(List(), Qt::Key_Return);
        ProcessEvents();
        EXPECT_EQ(Form->lbLocalDir->Text(), DirPath());
        EXPECT_EQ(Selected(List()), name);
        QDir(PathOf(name)).removeRecursively();
        if (HasFailure())
            return;
    }
}

namespace {

// A clock that moves Step milliseconds each time it is read.
class TTickingClock {
public:
    explicit TTickingClock(uint32_t Step = 1)
    {
        SetTickCountSource([this, Step] { return FNow += Step; });
    }
    ~TTickingClock() { SetTickCountSource({}); }
    TTickingClock(const TTickingClock&) = delete;
    TTickingClock& operator=(const TTickingClock&) = delete;
    uint32_t Now() const { return FNow; }

private:
    uint32_t FNow = 1000;
};

} // namespace

TEST_F(TMainWindowTest, AListingOfManyFilesLetsMessagesThroughAtLeastEveryFiftyMilliseconds)
{
    const int files = 1000;
    for (int i = 0; i < files; ++i)
        MakeFile(QStringLiteral("many/f%1").arg(i, 4, 10, QLatin1Char('0')));
    TTickingClock clock;
    std::vector<uint32_t> passes;
    TMessagePasses watch([&] {
        if (Form->ListBeingFilled())
            passes.push_back(clock.Now());
    });
    const uint32_t start = clock.Now();

    Form->OpenLocalDir(PathOf(QStringLiteral("many")), QString());
    watch.Stop();

    EXPECT_EQ(RowNames().size(), files + 1);
    ASSERT_GE(passes.size(), size_t(files / 51));
    uint32_t longest = passes.front() - start;
    for (size_t i = 1; i < passes.size(); ++i)
        longest = std::max(longest, passes[i] - passes[i - 1]);
    // Fifty milliseconds of adding rows, and the few readings of the clock
    // that the handling of the messages makes itself.
    EXPECT_LE(longest, 60u);
}

namespace {

// Notes the step and the stop flag at each message pass of a listing, and
// runs Act at the first pass while the entries are sorted.
class TPassesWhileOrdering {
public:
    explicit TPassesWhileOrdering(std::function<void()> Act)
    {
        SetListingPassHook([this, Act](TListingStep Step) {
            Steps.push_back({Step, StopOperation});
            if (Step == TListingStep::Ordering && !Acted) {
                Acted = true;
                Act();
            }
        });
    }
    ~TPassesWhileOrdering() { SetListingPassHook(nullptr); }
    TPassesWhileOrdering(const TPassesWhileOrdering&) = delete;
    TPassesWhileOrdering& operator=(const TPassesWhileOrdering&) = delete;

    // The passes after the one that acted.
    std::vector<std::pair<TListingStep, bool>> After() const
    {
        auto acted = std::find_if(Steps.begin(), Steps.end(),
                                  [](const auto& s) { return s.first == TListingStep::Ordering; });
        return acted == Steps.end() ? decltype(Steps)() : decltype(Steps)(acted + 1, Steps.end());
    }

    bool Acted = false;
    std::vector<std::pair<TListingStep, bool>> Steps;
};

} // namespace

// Sorting the entries of a large folder lets messages through too: a click
// on Stop queued at a pass of the sort is handled by that pass.
TEST_F(TMainWindowTest, AStopClickedWhileALargeFolderIsSortedIsHandledBeforeTheSortGoesOn)
{
    const int files = 3000;
    for (int i = 0; i < files; ++i)
        MakeFile(QStringLiteral("many/f%1").arg((i * 7919) % files, 4, 10, QLatin1Char('0')));
    Form->BeginPropertiesDialog();
    ProcessEvents();
    // Every reading of the clock finds the interval between passes over.
    TTickingClock clock(50);
    TPassesWhileOrdering passes([this] { PostMouseClick(Form->BStopProperties, TPoint(10, 10)); });

    Form->OpenLocalDir(PathOf(QStringLiteral("many")), QString());

    ASSERT_TRUE(passes.Acted);
    const auto after = passes.After();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().first, TListingStep::Ordering);
    EXPECT_TRUE(after.front().second);
    // The listing itself goes on to the end: the stop flag is the working
    // panel's, not the list's.
    const QStringList rows = RowNames();
    ASSERT_EQ(rows.size(), files + 1);
    EXPECT_TRUE(std::is_sorted(rows.begin() + 1, rows.end()));
}

// A listing started from a pass of another listing's sort takes the list
// over: the sort is left unfinished and no row of the first folder is added.
TEST_F(TMainWindowTest, AListingStartedWhileALargeFolderIsSortedLeavesOnlyItsOwnRows)
{
    for (int i = 0; i < 3000; ++i)
        MakeFile(QStringLiteral("many/f%1").arg(i, 4, 10, QLatin1Char('0')));
    MakeFile(QStringLiteral("small/only.txt"));
    TTickingClock clock(50);
    TPassesWhileOrdering passes([this] {
        QMetaObject::invokeMethod(
            qApp, [this] { Form->OpenLocalDir(PathOf(QStringLiteral("small")), QString()); }, Qt::QueuedConnection);
    });

    Form->OpenLocalDir(PathOf(QStringLiteral("many")), QString());
    ProcessEvents();

    ASSERT_TRUE(passes.Acted);
    EXPECT_EQ(Form->lbLocalDir->Text(), PathOf(QStringLiteral("small")));
    EXPECT_EQ(RowNames(), (QStringList{"..", "only.txt"}));
    // After the pass that started the small listing, no pass of the large
    // one's sort came.
    for (const auto& [step, stop] : passes.After())
        EXPECT_NE(step, TListingStep::Ordering);
}

namespace {

// Notes each message pass of the listings with its step and acts at the
// first pass of one step.
class TListingPasses {
public:
    TListingPasses(TListingStep At, std::function<void()> Act)
    {
        SetListingPassHook([this, At, Act](TListingStep Step) {
            Steps.push_back(Step);
            if (Step == At && !Acted) {
                Acted = true;
                ActedAt = Steps.size();
                Act();
            }
        });
    }
    ~TListingPasses() { SetListingPassHook(nullptr); }
    TListingPasses(const TListingPasses&) = delete;
    TListingPasses& operator=(const TListingPasses&) = delete;

    bool Saw(TListingStep Step) const { return std::find(Steps.begin(), Steps.end(), Step) != Steps.end(); }

    bool Acted = false;
    size_t ActedAt = 0;
    std::vector<TListingStep> Steps;
};

const char* NameOf(TListingStep Step)
{
    switch (Step) {
    case TListingStep::Reading:
        return "reading";
    case TListingStep::Ordering:
        return "ordering the entries read";
    case TListingStep::Adding:
        return "adding the rows";
    case TListingStep::Sorting:
        return "the list's sort";
    }
    return "?";
}

// The long steps of a listing of a large folder.
const TListingStep kLongSteps[] = {TListingStep::Ordering, TListingStep::Sorting};

// The texts of every row: its cells and kind, and whether it is selected.
QStringList RowsWithCells(TTreeListView* View)
{
    QStringList rows;
    for (int32_t i = 0; i < View->Items()->Count(); ++i) {
        TTreeListItem* row = View->Items()->Items(i);
        QStringList cells;
        for (int32_t cell : {0, 1, 2, 3, 4, 10})
            cells << row->RecordItemsText(cell);
        rows << cells.join(QLatin1Char('|')) + (row->Selected() ? QStringLiteral(" selected") : QString());
    }
    return rows;
}

class TLargeListingTest : public TMainWindowTest {
protected:
    // Folders and files, ASCII case, digits, blanks and names beyond
    // ASCII, made in a shuffled order.
    void MakeMixedFolder(const QString& Folder, int Count)
    {
        static const char16_t* const patterns[] = {u"F%1.TXT", u"f%1.txt", u"file %1", u"\u00e9t\u00e9 %1", u"_%1"};
        for (int i = 0; i < Count; ++i) {
            const int k = (i * 7919) % Count;
            const QString name = QString::fromUtf16(patterns[k % 5]).arg(k, 4, 10, QLatin1Char('0'));
            if (k % 10 == 3)
                MakeFolder(Folder + QLatin1Char('/') + name);
            else
                MakeFile(Folder + QLatin1Char('/') + name, k % 3);
        }
    }
};

} // namespace

// Passes at every chance, in every step, leave the rows, their order, their
// cells and the selected row exactly as a listing that hardly passes any.
TEST_F(TLargeListingTest, PassesInEveryStepChangeNoRowOrderCellOrSelection)
{
    MakeMixedFolder(QStringLiteral("many"), 5000);
    const QString chosen = QStringLiteral("f0006.TXT");
    Form->OpenLocalDir(PathOf(QStringLiteral("many")), chosen);
    const QStringList expected = RowsWithCells(List());
    ASSERT_EQ(expected.size(), 5001);
    const QStringList selected = expected.filter(QStringLiteral(" selected"));
    ASSERT_EQ(selected.size(), 1);
    ASSERT_TRUE(selected.front().startsWith(QStringLiteral("f0006.txt|"))) << selected.front().toStdString();

    TTickingClock clock(50);
    TListingPasses passes(TListingStep::Adding, [] {});
    Form->OpenLocalDir(PathOf(QStringLiteral("many")), chosen);

    for (TListingStep step :
         {TListingStep::Reading, TListingStep::Ordering, TListingStep::Adding, TListingStep::Sorting})
        EXPECT_TRUE(passes.Saw(step)) << NameOf(step);
    EXPECT_EQ(RowsWithCells(List()), expected);
}

// A click on Stop queued at the first pass of a long step is handled by
// that very pass, while the listing still runs; the listing goes on to the
// end with every row in order.
TEST_F(TLargeListingTest, AStopClickQueuedAtAPassOfAnyLongStepIsHandledByThatPass)
{
    const int files = 5000;
    for (int i = 0; i < files; ++i)
        MakeFile(QStringLiteral("many/f%1").arg((i * 7919) % files, 4, 10, QLatin1Char('0')));
    for (TListingStep step : kLongSteps) {
        SCOPED_TRACE(NameOf(step));
        Form->OpenLocalDir(PathOf(QStringLiteral("many")), QString());
        Form->BeginPropertiesDialog();
        ProcessEvents();
        StopOperation = false;
        bool handledWhileListing = false;
        {
            TTickingClock clock(50);
            TListingPasses passes(step, [&] {
                PostMouseClick(Form->BStopProperties, TPoint(10, 10));
                QMetaObject::invokeMethod(
                    qApp, [&] { handledWhileListing = StopOperation && Form->ListBeingFilled(); },
                    Qt::QueuedConnection);
            });
            Form->OpenLocalDir(PathOf(QStringLiteral("many")), QString());
            ASSERT_TRUE(passes.Acted);
        }
        EXPECT_TRUE(handledWhileListing);
        const QStringList rows = RowNames();
        ASSERT_EQ(rows.size(), files + 1);
        EXPECT_TRUE(std::is_sorted(rows.begin() + 1, rows.end()));
        ProcessEvents();
    }
}

// A listing started from a pass of a long step of another takes the list
// over: the first one stops there, and only the second one's rows are left.
TEST_F(TLargeListingTest, AListingStartedAtAPassOfAnyLongStepLeavesOnlyItsOwnRows)
{
    for (int i = 0; i < 5000; ++i)
        MakeFile(QStringLiteral("many/f%1").arg(i, 4, 10, QLatin1Char('0')));
    MakeFile(QStringLiteral("small/only.txt"));
    for (TListingStep step : kLongSteps) {
        SCOPED_TRACE(NameOf(step));
        Form->OpenLocalDir(PathOf(QStringLiteral("many")), QString());
        std::vector<TListingStep> after;
        {
            TTickingClock clock(50);
            TListingPasses passes(step, [this] {
                QMetaObject::invokeMethod(
                    qApp, [this] { Form->OpenLocalDir(PathOf(QStringLiteral("small")), QString()); },
                    Qt::QueuedConnection);
            });
            Form->OpenLocalDir(PathOf(QStringLiteral("many")), QString());
            ProcessEvents();
            ASSERT_TRUE(passes.Acted);
            after.assign(passes.Steps.begin() + std::ptrdiff_t(passes.ActedAt), passes.Steps.end());
        }
        EXPECT_EQ(Form->lbLocalDir->Text(), PathOf(QStringLiteral("small")));
        EXPECT_EQ(RowNames(), (QStringList{"..", "only.txt"}));
        // The small listing's passes end with its rows added and the pass
        // after its sort; the first listing made none after them.
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back(), TListingStep::Sorting);
        const auto adding = std::find(after.begin(), after.end(), TListingStep::Adding);
        ASSERT_NE(adding, after.end());
        EXPECT_TRUE(std::all_of(adding, after.end() - 1, [](TListingStep s) { return s == TListingStep::Adding; }));
    }
}

// The rows are added in the order the list's own sort then confirms, names
// that compare equal in the order the folder gives them.
TEST_F(TLargeListingTest, RowsAreAddedInTheirOrderTiesInTheOrderTheFolderGives)
{
    MakeMixedFolder(QStringLiteral("many"), 3000);
    for (const char* name : {"Case.txt", "CASE.TXT", "case.txt", "cAse.txt", "case.txT"})
        MakeFile(QStringLiteral("many/") + QLatin1String(name));
    for (const char* name : {"Sub", "SUB", "sub"})
        MakeFolder(QStringLiteral("many/") + QLatin1String(name));

    struct TRead {
        QString Name;
        int32_t Kind;
    };
    std::vector<TRead> read;
    TSearchRec entry;
    ASSERT_EQ(FindFirst(PathOf(QStringLiteral("many/*")), faAnyFile, entry), 0);
    do {
        if (entry.Name != QStringLiteral(".") && entry.Name != QStringLiteral(".."))
            read.push_back({entry.Name, (entry.Attr() & faDirectory) ? 1 : 0});
    } while (FindNext(entry) == 0);
    FindClose(entry);
    std::stable_sort(read.begin(), read.end(), [](const TRead& a, const TRead& b) {
        return KindAndNameOrder(a.Kind, a.Name, b.Kind, b.Name) < 0;
    });
    QStringList expected{QStringLiteral("..")};
    for (const TRead& r : read)
        expected << r.Name;

    QStringList added;
    SetListingPassHook([&](TListingStep Step) {
        if (Step == TListingStep::Adding && added.isEmpty() && List()->Items()->Count() == expected.size())
            added = RowNames();
    });
    Form->OpenLocalDir(PathOf(QStringLiteral("many")), QString());
    SetListingPassHook(nullptr);
    EXPECT_EQ(added, expected);
    // The list's sort keeps every row in place but for the order among
    // names that compare equal.
    EXPECT_EQ(RowNames().join(QLatin1Char('/')).toLower(), expected.join(QLatin1Char('/')).toLower());
}
