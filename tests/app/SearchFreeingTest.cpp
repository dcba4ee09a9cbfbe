// The rows of the search before are taken out of the result list at once
// when a Search starts and freed a piece at a time while the walk lets
// messages through: closing the main window or listing another folder
// meanwhile leaves them to be freed all the same, and touches nothing freed.

#include "SearchTest.h"

#include "treelist/TDetachedItems.h"

namespace {

struct TFreeingCase {
    const char* Name;
    std::function<void(SearchTest&)> Meanwhile;
    bool Shown;
    QStringList Rows;
};

class SearchFreeingTest : public SearchTest, public ::testing::WithParamInterface<TFreeingCase> {
public:
    void KeyF12() { KeyClick(List(), Qt::Key_F12); }
    void ListB() { ListDir("b"); }
};

TEST_P(SearchFreeingTest, TheRowsOfTheSearchBeforeAreFreedBetweenMessagesWhateverHappensMeanwhile)
{
    for (int i = 0; i < 3; ++i)
        MakeFile(QStringLiteral("a/f%1").arg(i));
    MakeFile("b/g");
    ListDir();
    FocusList();

    // The rows of an earlier search, each holding a text only they share.
    QString probe = QStringLiteral("probe");
    probe.detach();
    TTreeListView* results = FrmResult->TreeListViewResult;
    results->BeginUpdate();
    for (size_t i = 0; i < 2 * TDetachedItems::kPiece + 1; ++i) {
        TTreeListItem* row = results->Items()->Add(QStringLiteral("old%1").arg(i));
        row->SetRecordItemsText(2, probe);
        row->SetRecordItemsText(10, QStringLiteral("0"));
    }
    results->EndUpdate();
    results->SetSelected(results->Items()->Items(5));

    int pieces = 0;
    bool rowsSeenAtFirstPiece = true;
    SetDetachedItemsPieceHook([&] {
        if (++pieces > 1)
            return;
        rowsSeenAtFirstPiece = FrmResult && FrmResult->TreeListViewResult->Items()->Count() <= 3;
        GetParam().Meanwhile(*this);
    });
    TSearchSeen seen = Search("f*", true);
    SetDetachedItemsPieceHook(nullptr);

    EXPECT_GE(pieces, 1) << "no piece freed while the walk let messages through";
    EXPECT_TRUE(rowsSeenAtFirstPiece) << "an old row was still in the list";
    EXPECT_EQ(seen.ResultShown, GetParam().Shown);
    EXPECT_EQ(seen.Rows, GetParam().Rows);
    ASSERT_TRUE(WaitUntil([] { return !TDetachedItems::Pending(); }, "the old rows freed"));
    EXPECT_TRUE(probe.isDetached()) << "an old row left unfreed";
}

const TFreeingCase kFreeingCases[] = {
    {"nothing", [](SearchTest&) {}, true, {"f0 in /a/ (0)", "f1 in /a/ (0)", "f2 in /a/ (0)"}},
    {"the main window closed", [](SearchTest& t) { static_cast<SearchFreeingTest&>(t).KeyF12(); }, false, {}},
    // The first pass comes after the ".." row, before the walk reaches a.
    {"another folder listed", [](SearchTest& t) { static_cast<SearchFreeingTest&>(t).ListB(); }, true, {}},
};

INSTANTIATE_TEST_SUITE_P(Meanwhile, SearchFreeingTest, ::testing::ValuesIn(kFreeingCases),
                         [](const ::testing::TestParamInfo<TFreeingCase>& info) {
                             std::string name;
                             for (const char* c = info.param.Name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
