#include "DatedFiles.h"
#include "KeysReachTheList.h"
#include "SearchTest.h"

namespace {

TEST_F(SearchTest, CancelSearchesNothingButOffersTheTextAndBoxAgain)
{
    MakeFile("report.txt");
    ListDir();
    FocusList();
    TSearchSeen first = Search("rep*", true, "Cancel");
    EXPECT_EQ(first.OfferedText, QString());
    EXPECT_FALSE(first.OfferedSubDirs);
    EXPECT_EQ(first.PromptHeading, QStringLiteral("Search"));
    EXPECT_FALSE(first.ResultShown);
    EXPECT_EQ(LastSearchText, QStringLiteral("rep*"));
    EXPECT_TRUE(Form->IsSubDir);

    TSearchSeen second = Search("x", false, "Cancel");
    EXPECT_EQ(second.OfferedText, QStringLiteral("rep*"));
    EXPECT_TRUE(second.OfferedSubDirs);
    EXPECT_FALSE(second.ResultShown);
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(SearchTest, PatternWithoutStarFindsTheNameAtEveryDepthInAnyCase)
{
    MakeFile("readme");
    MakeFile("sub/README");
    MakeFile("sub/readme.txt");
    MakeFile("sub/deep/ReadMe");
    MakeFolder("sub/deep/readme");
    MakeFile("other");
    ListDir();
    FocusList();
    TSearchSeen seen = Search("readme", true);
    ASSERT_TRUE(seen.ResultShown);
    EXPECT_EQ(seen.Title, QStringLiteral("Search result for: readme"));
    // The folder first; equal names in any order among themselves.
    ASSERT_EQ(seen.Rows.size(), 4);
    EXPECT_EQ(seen.Rows.first(), QStringLiteral("readme in /sub/deep/ (1)"));
    QStringList files = seen.Rows.mid(1);
    files.sort();
    EXPECT_EQ(files, (QStringList{"README in /sub/ (0)", "ReadMe in /sub/deep/ (0)", "readme in / (0)"}));

    // Without the box only the listed folder counts.
    seen = Search("readme", false);
    EXPECT_EQ(seen.Rows, QStringList{"readme in / (0)"});
    EXPECT_EQ(LastSearchText, QStringLiteral("readme"));
}

TEST_F(SearchTest, MatchingFolderIsAddedBeforeWhatItHolds)
{
    MakeFile("sz/sa/s.txt");
    ListDir();
    FocusList();
    QList<QStringList> snapshots;
    FrmResult->TreeListViewResult->OnItemsSortedEvent = [this, &snapshots](TObject*) { snapshots << Names(); };
    TSearchSeen seen = Search("s*", true);
    EXPECT_EQ(seen.Rows, (QStringList{"sa in /sz/ (1)", "sz in / (1)", "s.txt in /sz/sa/ (0)"}));
    // The first row added is the outer folder's own.
    ASSERT_FALSE(snapshots.isEmpty());
    EXPECT_EQ(snapshots.first(), QStringList{"sz"});
}

TEST_F(SearchTest, DotDotRowIsNeverAResult)
{
    MakeFile("a/b/file");
    ListDir();
    FocusList();
    ASSERT_TRUE(Row(".."));
    // "*." would match ".." anywhere but at its start.
    for (const QString& pattern : {QStringLiteral(".."), QStringLiteral("*."), QStringLiteral("*")}) {
        SCOPED_TRACE(pattern.toStdString());
        TSearchSeen seen = Search(pattern, true);
        EXPECT_TRUE(seen.ResultShown) << pattern.toStdString();
        EXPECT_EQ(seen.Rows, QStringList()) << pattern.toStdString();
        if (HasFailure())
            return;
    }
}

TEST_F(SearchTest, OkWithAnEmptyTextSearchesNothing)
{
    MakeFile("a");
    ListDir();
    FocusList();
    FrmResult->TreeListViewResultAddItem("earlier", Root(), 0);
    TSearchSeen seen = Search(QString(), true);
    EXPECT_FALSE(seen.ResultShown);
    EXPECT_EQ(Names(), QStringList{"earlier"});
}

TEST_F(SearchTest, TopLevelComesFromTheListAndTheLevelsBelowFromTheDisk)
{
    MakeFolder("sub");
    ListDir();
    FocusList();
    MakeFile("new.txt");
    MakeFile("sub/new.txt");
    TSearchSeen seen = Search("new*", true);
    EXPECT_EQ(seen.Rows, QStringList{"new.txt in /sub/ (0)"});
}

TEST_F(SearchTest, StopDuringAnEarlierRowOpensNoResultWindow)
{
    TwoFoldersOfThirtyFiles();
    bool clicked = false;
    TSearchSeen seen = Search("f*", true, "OK", [&] {
        if (!clicked && RowCount() > 0) {
            clicked = true;
            MouseClick(Form->BStopProperties, TPoint(10, 10));
        }
    });
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(seen.ResultShown);
    EXPECT_TRUE(StopOperation);
    EXPECT_FALSE(Form->PanelProperties->Visible());
    // The walk ended within the first folder.
    EXPECT_LT(RowCount(), 30);
    ExpectKeysReachTheList(List());
}

TEST_F(SearchTest, StopDuringTheLastRowShowsWhatWasFound)
{
    TwoFoldersOfThirtyFiles();
    bool clicked = false;
    TSearchSeen seen = Search("f*", true, "OK", [&] {
        if (!clicked && RowCount() > 30) {
            clicked = true;
            MouseClick(Form->BStopProperties, TPoint(10, 10));
        }
    });
    EXPECT_TRUE(clicked);
    ASSERT_TRUE(seen.ResultShown);
    EXPECT_GT(seen.Rows.size(), 30);
    EXPECT_LT(seen.Rows.size(), 60);
    EXPECT_EQ(seen.Rows.filter(" in /a/ ").size(), 30);
}

// F12 in the middle of the walk, in an earlier folder (after 0 hits) or in
// the last one (after 30): the walk ends with the window, and nothing
// touches the freed result window.
class SearchCloseTest : public SearchTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(SearchCloseTest, ClosingTheMainWindowDuringTheWalkEndsIt)
{
    TwoFoldersOfThirtyFiles();
    bool closed = false;
    int passesAfterClose = 0;
    TSearchSeen seen = Search("f*", true, "OK", [&] {
        if (closed) {
            ++passesAfterClose;
        } else if (RowCount() > GetParam()) {
            closed = true;
            KeyClick(List(), Qt::Key_F12);
        }
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(seen.ResultShown);
    EXPECT_EQ(FrmResult, nullptr);
    EXPECT_TRUE(Application->Terminated());
    // No further entry was read: the walk ended before the next one.
    EXPECT_LE(passesAfterClose, 1);
}

INSTANTIATE_TEST_SUITE_P(Hits, SearchCloseTest, ::testing::Values(0, 30));

TEST_F(SearchTest, ListingAnotherFolderMeanwhileEndsTheWalkWithWhatItFound)
{
    TwoFoldersOfThirtyFiles();
    bool listed = false;
    TSearchSeen seen = Search("f*", true, "OK", [&] {
        if (!listed && RowCount() > 0) {
            listed = true;
            ListDir("b");
        }
    });
    EXPECT_TRUE(listed);
    ASSERT_TRUE(seen.ResultShown);
    // The folder in progress is walked to its end; the rows of the new
    // listing are not taken for the old folder's.
    EXPECT_EQ(seen.Rows.size(), 30);
    EXPECT_EQ(seen.Rows.filter(" in /a/ ").size(), 30);
}

TEST_F(SearchTest, LinkToAFolderIsListedButNotEntered)
{
    MakeFile("loop/inner.txt");
    ASSERT_TRUE(QFile::link(PathOf("."), PathOf("loop/back")));
    ListDir();
    FocusList();
    TSearchSeen seen = Search("*inner*", true);
    EXPECT_EQ(seen.Rows, QStringList{"inner.txt in /loop/ (0)"});
    seen = Search("back", true);
    EXPECT_EQ(seen.Rows, QStringList{"back in /loop/ (1)"});
}

} // namespace

TEST_F(SearchTest, ResultRowsCarryNoTimeOfAnotherEntry)
{
    // The result window shows name, type and folder only: entries of years
    // a packed date cannot hold leave nothing behind in its rows either.
    const std::vector<TDatedEntry> dated = MakeDatedEntries(DirPath() + QStringLiteral("/sub"));
    ASSERT_GE(dated.size(), 4u);
    ListDir();
    FocusList();
    TSearchSeen seen = Search("* ", true); // every name with a blank after its first character
    ASSERT_TRUE(seen.ResultShown);
    EXPECT_EQ(seen.Rows.size(), qsizetype(dated.size()));
    for (const TDatedEntry& entry : dated)
        EXPECT_TRUE(seen.Rows.contains(
            QStringLiteral("%1 in /sub/ (%2)").arg(entry.Name, entry.Folder ? QStringLiteral("1") : QStringLiteral("0"))))
            << entry.Name.toStdString();
    EXPECT_EQ(seen.OtherCells.size(), seen.Rows.size() * 7);
    for (const QString& cell : seen.OtherCells)
        EXPECT_EQ(cell, QString());
}
