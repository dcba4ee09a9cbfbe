// Sorting: the natural comparison, the stable merge sort of every level,
// the compare and sorted events, and header clicks choosing the column.

#include "TestView.h"
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/THeaderControl.h"
#include "platform/wcl/THeaderSection.h"
#include "platform/wcl/THeaderSections.h"
#include "treelist/HeaderSortPassHook.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// Using-declarations make protected members public, so tests can set the direction flag, call the
// header click handler with any section, null included, and reach the comparison directly.
class SortView : public TestView {
public:
    using TestView::TestView;
    using TTreeListView::F_SortColumnInverted;
    using TTreeListView::headerSectionClick;
    using TTreeListView::naturalCompare;
};

// Calls the comparison without an instance; fixture lambdas below reach it as ::naturalCompare.
int32_t naturalCompare(const QString& a, const QString& b)
{
    return SortView::naturalCompare(a, b);
}

// Reads one cell of each item at a single level; children are not visited. Column 0 holds the
// caption given to Add, so the default lists the names.
QStringList texts(TTreeListItems* list, int32_t column = 0)
{
    QStringList out;
    for (int32_t i = 0; i < list->Count(); ++i)
        out << list->Items(i)->GetRecordItemsText(column);
    return out;
}

} // namespace

// Each pair is checked both ways, so the comparison must answer exactly -1, 0 or 1 and swap sign
// when its arguments swap. A longer digit run sorts after a shorter one, leading zeros counted, so
// "a10" precedes "a007" and "0" precedes "00". Runs of equal length compare digit by digit, as
// "a12b" before "a12c". Strings equal once ASCII case is folded give 0, and a prefix sorts first.
TEST(NaturalCompareTest, OrdersDigitRunsAsNumbersAndFoldsAsciiCase)
{
    struct Case {
        const char* a;
        const char* b;
        int32_t expected;
    };
    // "_x" before "apple" shows letters fold to lower case: '_' (0x5F) lies below 'a' (0x61) but
    // above 'A' (0x41).
    const Case cases[] = {
        {"doc2", "doc10", -1},   {"a10", "a007", -1},  {"a01", "a1", 1},      {"Doc10", "doc10", 0},
        {"ab", "abc", -1},       {"a1", "ab", -1},     {"", "a", -1},         {"", "", 0},
        {"Abc", "aBC", 0},       {"x9", "x10", -1},    {"x010", "x10", 1},    {"a12b", "a12c", -1},
        {"file20", "file3", 1},  {"Z", "a", 1},        {"_x", "apple", -1},   {"0", "00", -1},
        {"a9z", "a10a", -1},     {"a2.5", "a2.10", -1}, {"B1", "b01", -1},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(naturalCompare(a, b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(naturalCompare(b, a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(NaturalCompareTest, FoldsOnlyAsciiLettersAndCountsOnlyAsciiDigits)
{
    // U+00C4 and U+00E4 stay apart; U+0661 (Arabic-Indic one) is no digit.
    EXPECT_NE(naturalCompare(QStringLiteral("\u00C4"), QStringLiteral("\u00E4")), 0);
    EXPECT_EQ(naturalCompare(QStringLiteral("\u00C4"), QStringLiteral("\u00E4")), -1);
    EXPECT_EQ(naturalCompare(QStringLiteral("a\u0661"), QStringLiteral("a22")), 1);
    // '[' (0x5B) lies between 'Z' and 'a': folding happens before comparing.
    EXPECT_EQ(naturalCompare(QStringLiteral("Z"), QStringLiteral("[")), 1);
}

// The view has no parent and no window, so these tests drive sort() and the click handler directly
// rather than through messages.
class SortTest : public ::testing::Test {
protected:
    SortTest() : view(std::make_unique<SortView>(nullptr)) {}

    TTreeListItems* items() { return view->Items(); }
    TTreeListItem* add(const char* caption) { return items()->Add(QString::fromUtf8(caption)); }
    TTreeListItem* add(TTreeListItem* parent, const char* caption)
    {
        return items()->Add(parent, QString::fromUtf8(caption));
    }

    // Rows whose cell 1 is a group key; the handler orders by it alone, so
    // rows of one group compare equal.
    void addGrouped(std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        // Add puts the name in cell 0; the group goes in cell 1.
        for (const auto& [name, group] : rows)
            add(name)->SetRecordItemsText(1, QString::fromUtf8(group));
        // The handler overwrites the view's own result with a comparison of cell 1 alone, so names
        // never break ties and the test sees whether equal rows stay in place.
        view->OnCompareItems = [](TObject*, TTreeListItem* a, TTreeListItem* b, int32_t& result) {
            result = ::naturalCompare(a->GetRecordItemsText(1), b->GetRecordItemsText(1));
        };
    }

    std::unique_ptr<SortView> view;
};

TEST_F(SortTest, EqualItemsKeepTheirOrderInBothDirections)
{
    // Groups mixed: key 1 holds b1, b2, b3; key 2 holds a1, a2, a3; key 3 holds c1.
    addGrouped({{"a1", "2"}, {"b1", "1"}, {"a2", "2"}, {"b2", "1"}, {"a3", "2"}, {"c1", "3"}, {"b3", "1"}});
    view->sort();
    EXPECT_EQ(texts(items()), QStringList({"b1", "b2", "b3", "a1", "a2", "a3", "c1"}));
    view->headerSectionClick(view->F_Header, nullptr); // no tlvoSorted: ignored
    // Adding tlvoSorted sorts at once; the click on section 0, already the sort column, then turns
    // the order inverted.
    view->SetOptions(view->Options() + tlvoSorted);
    view->headerSectionClick(view->F_Header, view->F_Header->Sections()->Items(0));
    EXPECT_TRUE(view->F_SortColumnInverted);
    // Groups run 3, 2, 1 with a1, a2, a3 still in that order; reversing the list instead would end
    // in b3, b2, b1.
    EXPECT_EQ(texts(items()), QStringList({"c1", "a1", "a2", "a3", "b1", "b2", "b3"}))
        << "inverting negates the result; equal items keep their order";
}

TEST_F(SortTest, SortsByTheSortColumnNaturallyAndEachLevelWithinItsParent)
{
    TTreeListItem* p = add("p");
    for (const char* s : {"x10", "x9", "X1"})
        add(p, s);
    add("b");
    add("A");
    TTreeListItem* q = add("a10");
    for (const char* s : {"z", "Y", "x"})
        add(q, s);
    // A collapsed parent still has its children sorted.
    q->Collapse();
    view->sort();
    // "A" comes before "a10" because folded it is a prefix; "a10" before "b" at the first letter.
    EXPECT_EQ(texts(items()), QStringList({"A", "a10", "b", "p"}));
    // The folded letters tie, then digit runs 1, 9 and 10 decide.
    EXPECT_EQ(texts(p->SubItems()), QStringList({"X1", "x9", "x10"}));
    EXPECT_EQ(texts(q->SubItems()), QStringList({"x", "Y", "z"})) << "collapsed levels are sorted too";

    // Cell 2 gets 10, 7, 4, 1 for A, a10, b and p, the reverse of their present order.
    for (int32_t i = 0; i < items()->Count(); ++i)
        items()->Items(i)->SetRecordItemsText(2, QString::number(10 - i * 3));
    view->SetSortColumn(2);
    EXPECT_EQ(texts(items()), QStringList({"A", "a10", "b", "p"})) << "setting the column sorts only with tlvoSorted";
    view->sort();
    // "10" is the only two-digit run and sorts last, so the rows become p, b, a10, A.
    EXPECT_EQ(texts(items(), 2), QStringList({"1", "4", "7", "10"}));
}

TEST_F(SortTest, HandlerResultIsNegatedWhenInvertedAndSortedEventFiresEveryTime)
{
    int sorted = 0;
    view->OnItemsSortedEvent = [&](TObject* sender) {
        EXPECT_EQ(sender, view.get());
        ++sorted;
    };
    view->sort();
    EXPECT_EQ(sorted, 1) << "an empty view fires it all the same";

    for (const char* s : {"b", "c", "a"})
        add(s);
    std::vector<int32_t> seen;
    view->OnCompareItems = [&](TObject* sender, TTreeListItem* a, TTreeListItem* b, int32_t& result) {
        EXPECT_EQ(sender, view.get());
        // The handler sees the view's own result first; the three rows differ, so it is never 0.
        seen.push_back(result);
        result = -result; // descending
    };
    view->sort();
    EXPECT_EQ(texts(items()), QStringList({"c", "b", "a"}));
    EXPECT_FALSE(seen.empty());
    for (int32_t r : seen)
        EXPECT_TRUE(r == -1 || r == 1) << "the handler receives the view's own comparison";
    // With inversion on, the view negates and the handler negates again; the two cancel and the
    // order comes out ascending.
    view->F_SortColumnInverted = true;
    view->sort();
    EXPECT_EQ(texts(items()), QStringList({"a", "b", "c"}));
    // One sort of the empty view plus two with rows.
    EXPECT_EQ(sorted, 3);
}

TEST_F(SortTest, SortColumnSetter)
{
    for (const char* s : {"b", "a"})
        add(s);
    int sorted = 0;
    view->OnItemsSortedEvent = [&](TObject*) { ++sorted; };
    // Turning on tlvoSorted sorts once.
    view->SetOptions(view->Options() + tlvoSorted);
    EXPECT_EQ(sorted, 1);
    view->F_SortColumnInverted = true;
    view->SetSortColumn(0);
    EXPECT_TRUE(view->F_SortColumnInverted) << "the same column neither clears the inversion";
    EXPECT_EQ(sorted, 1) << "nor sorts";
    // A different column clears the inversion and, with tlvoSorted on, sorts again.
    view->SetSortColumn(1);
    EXPECT_EQ(view->SortColumn(), 1);
    EXPECT_FALSE(view->F_SortColumnInverted);
    EXPECT_EQ(sorted, 2);
}

TEST_F(SortTest, RaisingComparisonKeepsEveryItemOnceAndReleasesTheBlock)
{
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so i*17 % 40 visits 0 to 39 once each: forty distinct names
        // in scrambled order.
        names << QStringLiteral("n%1").arg((i * 17) % 40);
        items()->Add(names.last());
    }
    int calls = 0;
    view->OnCompareItems = [&](TObject*, TTreeListItem*, TTreeListItem*, int32_t& result) {
        // The 60th comparison throws, partway through, after earlier ones have already reordered
        // part of the list.
        if (++calls == 60)
            throw EInvalidOperation(QStringLiteral("compare failed"));
        result = -result;
    };
    int sorted = 0;
    view->OnItemsSortedEvent = [&](TObject*) { ++sorted; };
    // The exception reaches the caller; no sorted event fires and the redraw block is back to 0.
    EXPECT_THROW(view->sort(), EInvalidOperation);
    EXPECT_EQ(sorted, 0);
    EXPECT_EQ(view->f_RedrawBlock, 0);
    // Both lists are sorted before comparing, so only membership and counts are checked, not the
    // order a failed sort leaves.
    QStringList after = texts(items());
    after.sort();
    names.sort();
    EXPECT_EQ(after, names) << "every item once, none lost or doubled";

    view->OnCompareItems = nullptr;
    // Column -1 names no cell; sort must raise EListError and still release the block.
    view->SetSortColumn(-1);
    EXPECT_THROW(view->sort(), EListError);
    EXPECT_EQ(view->f_RedrawBlock, 0);
}

// Runs on a real form so clicks travel as mouse messages through the header; three sections of
// width 100 put the middle of section i at x = i*100 + 50.
class HeaderClickTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        view = new SortView(Form);
        view->SetParent(Form);
        view->SetBounds(0, 0, 380, 280);
        THeaderSections* sections = view->Columns();
        sections->Clear();
        for (int i = 0; i < 3; ++i)
            sections->Add()->SetWidth(100);
        // Cell 1 orders the rows c, b, a while cells 0 and 2 order them a, b, c, so the column
        // read back shows which column was used.
        const char* rows[][3] = {{"b", "2", "y"}, {"a", "3", "x"}, {"c", "1", "z"}};
        for (auto& r : rows) {
            TTreeListItem* item = view->Items()->Add(QString::fromUtf8(r[0]));
            item->SetRecordItemsText(1, QString::fromUtf8(r[1]));
            item->SetRecordItemsText(2, QString::fromUtf8(r[2]));
        }
        // Records the column and direction the view chose for the click; with forceInverted set it
        // writes the direction back as inverted, and the view sorts with what the handler leaves.
        view->OnUserSortItemsEvent = [this](TObject* sender, int32_t& column, bool& inverted) {
            EXPECT_EQ(sender, view);
            userSorts.push_back({column, inverted});
            if (forceInverted)
                inverted = true;
        };
        ProcessEvents();
    }
    // A real click in the middle of header section i.
    void clickSection(int i)
    {
        // Clicks 5 pixels down, inside the header, then lets the view handle the messages.
        MouseClick(view->F_Header, TPoint(i * 100 + 50, 5));
        ProcessEvents();
    }

    SortView* view = nullptr;
    std::vector<std::pair<int32_t, bool>> userSorts;
    bool forceInverted = false;
};

TEST_F(HeaderClickTest, ClicksChooseAndInvertTheColumn)
{
    // Turning on tlvoSorted sorts by column 0 at once.
    view->SetOptions(view->Options() + tlvoSorted);
    EXPECT_EQ(texts(view->Items()), QStringList({"a", "b", "c"}));
    // A section other than the sort column is chosen ascending.
    clickSection(2);
    EXPECT_EQ(view->SortColumn(), 2);
    EXPECT_FALSE(view->F_SortColumnInverted);
    EXPECT_EQ(texts(view->Items(), 2), QStringList({"x", "y", "z"}));
    // Clicking the sort column again flips the direction, on every click.
    clickSection(2);
    EXPECT_TRUE(view->F_SortColumnInverted);
    EXPECT_EQ(texts(view->Items(), 2), QStringList({"z", "y", "x"}));
    clickSection(2);
    EXPECT_FALSE(view->F_SortColumnInverted);
    clickSection(2);
    // The fourth click left column 2 inverted; choosing section 1 must clear it.
    clickSection(1);
    EXPECT_EQ(view->SortColumn(), 1);
    EXPECT_FALSE(view->F_SortColumnInverted) << "another section restores the order";
    EXPECT_EQ(texts(view->Items(), 1), QStringList({"1", "2", "3"}));
    // One handler call per click, each seeing the column and direction after the click.
    const std::vector<std::pair<int32_t, bool>> expected = {{2, false}, {2, true}, {2, false}, {2, true}, {1, false}};
    EXPECT_EQ(userSorts, expected) << "the handler sees the new column and direction";
}

TEST_F(HeaderClickTest, HandlerMayKeepTheOrderInverted)
{
    view->SetOptions(view->Options() + tlvoSorted);
    forceInverted = true;
    // Section 0 is already the sort column, so this click inverts anyway; the next would go back
    // to ascending, but the handler keeps it inverted.
    clickSection(0);
    EXPECT_TRUE(view->F_SortColumnInverted);
    EXPECT_EQ(texts(view->Items()), QStringList({"c", "b", "a"}));
    clickSection(0);
    EXPECT_TRUE(view->F_SortColumnInverted);
    EXPECT_EQ(texts(view->Items()), QStringList({"c", "b", "a"}));
}

TEST_F(HeaderClickTest, AnInvertedOrderAlsoInvertsTheHandlersExtremeResults)
{
    // A handler may answer with any Integer, the most negative one included.
    view->OnCompareItems = [](TObject*, TTreeListItem*, TTreeListItem*, int32_t& result) {
        // Results are pushed to the extremes; INT32_MIN has no positive counterpart in int32_t,
        // yet the inverted order must still come out reversed.
        result = result < 0 ? INT32_MIN : result > 0 ? INT32_MAX : 0;
    };
    view->SetOptions(view->Options() + tlvoSorted);
    EXPECT_EQ(texts(view->Items()), QStringList({"a", "b", "c"}));
    clickSection(0);
    EXPECT_TRUE(view->F_SortColumnInverted);
    EXPECT_EQ(texts(view->Items()), QStringList({"c", "b", "a"}));
}

TEST_F(HeaderClickTest, WithoutSortedOptionClicksDoNothing)
{
    int sorted = 0;
    view->OnItemsSortedEvent = [&](TObject*) { ++sorted; };
    // Without tlvoSorted two clicks change neither column, direction nor rows, and the user
    // handler is never asked.
    clickSection(1);
    clickSection(1);
    EXPECT_EQ(sorted, 0);
    EXPECT_TRUE(userSorts.empty());
    EXPECT_EQ(view->SortColumn(), 0);
    // Rows stay in the order they were added.
    EXPECT_EQ(texts(view->Items()), QStringList({"b", "a", "c"}));
}

// ------------------------------------------------- sorting only what changed

namespace {

// The order a full stable top-down merge sort gives, computed apart from
// the view: rows by their key cell, ties in the order they stood.
QStringList fullSortOf(TTreeListItems* list, const std::function<int32_t(TTreeListItem*, TTreeListItem*)>& compare)
{
    std::vector<TTreeListItem*> rows;
    for (int32_t i = 0; i < list->Count(); ++i)
        rows.push_back(list->Items(i));
    // std::stable_sort keeps ties in their current order, the model the view's sort must match.
    std::stable_sort(rows.begin(), rows.end(), [&](TTreeListItem* a, TTreeListItem* b) { return compare(a, b) < 0; });
    QStringList out;
    for (TTreeListItem* row : rows)
        out << row->Text();
    return out;
}

} // namespace

TEST_F(SortTest, AfterAnyChangeTheOrderIsThatOfAFullSort)
{
    // Cell 1 holds a key with many ties; the handler orders by it; cell 0
    // names each row uniquely. Random edits of every kind, each followed by
    // a sort, must leave the order a full sort of the previous order gives.
    std::mt19937 random(5);
    // The expected order reads this cell, the same one the handler compares.
    int32_t column = 1;
    view->OnCompareItems = [](TObject*, TTreeListItem* a, TTreeListItem* b, int32_t& result) {
        result = ::naturalCompare(a->GetRecordItemsText(1), b->GetRecordItemsText(1));
    };
    // The parent gets a key so it sorts among the top-level rows like any other.
    TTreeListItem* parent = add("parent");
    parent->SetRecordItemsText(1, QStringLiteral("5"));
    int serial = 0;
    // Keys 0 to 9 only, so ties are frequent.
    auto key = [&] { return QString::number(std::uniform_int_distribution<int>(0, 9)(random)); };
    auto anyRow = [&](TTreeListItems* list) { return list->Items(std::uniform_int_distribution<int32_t>(0, list->Count() - 1)(random)); };
    for (int step = 0; step < 600; ++step) {
        // One step in four edits the parent's children, the rest the top level.
        TTreeListItems* list = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? parent->SubItems() : items();
        const int what = std::uniform_int_distribution<int>(0, 9)(random);
        // A list with fewer than three rows always grows, which keeps anyRow, Exchange, removal
        // and insertion at index 1 in range.
        if (what <= 2 || list->Count() < 3) {
            for (int k = std::uniform_int_distribution<int>(1, 4)(random); k > 0; --k)
                list->Add(QStringLiteral("r%1").arg(++serial))->SetRecordItemsText(1, key());
        } else if (what <= 5) {
            anyRow(list)->SetRecordItemsText(1, key());
        } else if (what == 6) {
            // Swaps the ends: the order breaks though no cell changed.
            list->Exchange(0, list->Count() - 1);
        } else if (what == 7 && list->Items(0) != parent) {
            list->RemoveObject(list->Items(0));
        } else if (what == 8) {
            // The new row's parent matches the list it joins: none for the top level, parent for
            // its children.
            list->InsertObject(1, new TTreeListItem(list == items() ? nullptr : parent, view.get(), QStringLiteral("r%1").arg(++serial)));
            list->Items(1)->SetRecordItemsText(1, key());
        } else {
            view->F_SortColumnInverted = !view->F_SortColumnInverted;
        }
        // Built after the edit so a flipped direction is used; the expected orders come from the
        // lists as they stand before sort(), since ties must keep that order.
        auto compare = [&](TTreeListItem* a, TTreeListItem* b) {
            const int32_t r = ::naturalCompare(a->GetRecordItemsText(column), b->GetRecordItemsText(column));
            return view->F_SortColumnInverted ? -r : r;
        };
        const QStringList top = fullSortOf(items(), compare);
        const QStringList below = fullSortOf(parent->SubItems(), compare);
        view->sort();
        ASSERT_EQ(texts(items()), top) << "step " << step;
        ASSERT_EQ(texts(parent->SubItems()), below) << "step " << step;
    }
}

TEST_F(SortTest, SortsComparingOnlyWhatChanged)
{
    int asked = 0;
    // The result is left as the view gave it, so the order stays that of cell 0 and only the count
    // of comparisons is observed.
    view->OnCompareItems = [&](TObject*, TTreeListItem*, TTreeListItem*, int32_t&) { ++asked; };
    // 7 and 1000 share no factor, so n0 to n999 each appear once, scrambled.
    for (int i = 0; i < 1000; ++i)
        add(QStringLiteral("n%1").arg(i * 7 % 1000).toUtf8().constData());
    view->sort();
    // The first sort compares every row.
    EXPECT_GT(asked, 1000);

    struct Case {
        const char* what;
        std::function<void()> change;
        int atLeast;
        int atMost;
    };
    // One changed or added row must cost at most 30 comparisons, against more than 1000 for the
    // first sort; setting a cell to the text it holds, or removing a row, must cost none; an
    // exchange makes every row compared again.
    const Case cases[] = {
        {"nothing", [] {}, 0, 0},
        {"one row appended", [&] { add("n500a"); }, 1, 30},
        {"one row's key changed", [&] { items()->Items(10)->SetText(QStringLiteral("n9999")); }, 1, 30},
        {"a cell set to the text it has", [&] { items()->Items(10)->SetText(items()->Items(10)->Text()); }, 0, 0},
        {"another cell changed", [&] { items()->Items(20)->SetRecordItemsText(3, QStringLiteral("x")); }, 1, 30},
        {"rows exchanged: every row compared again", [&] { items()->Exchange(0, 1); }, 1000, 1500},
        {"a row removed", [&] { items()->RemoveObject(items()->Items(5)); }, 0, 0},
        {"in order after the exchange", [] {}, 0, 0},
        {"a new handler: 1000 rows in order, each neighbour pair compared once", [&] {
             // A new handler alike in effect; the rows are already in order, so one comparison per
             // neighbour pair suffices: 999 for the 1000 rows left after one append and one
             // removal.
             view->OnCompareItems = [&](TObject*, TTreeListItem*, TTreeListItem*, int32_t&) { ++asked; };
         }, 999, 999},
    };
    for (const Case& c : cases) {
        c.change();
        asked = 0;
        view->sort();
        // Rows appended may be placed when the list is next read.
        const QStringList shown = texts(items());
        EXPECT_GE(asked, c.atLeast) << c.what;
        EXPECT_LE(asked, c.atMost) << c.what;
        EXPECT_EQ(shown, fullSortOf(items(), [](TTreeListItem* a, TTreeListItem* b) {
                      return ::naturalCompare(a->Text(), b->Text());
                  })) << c.what;
    }
}

TEST_F(SortTest, ANewHandlerOrColumnOrDirectionSortsEverythingAgain)
{
    // a gets key 2, b and c key 1.
    for (const char* s : {"b", "c", "a"})
        add(s)->SetRecordItemsText(1, QString::fromUtf8(s) == u"a" ? QStringLiteral("2") : QStringLiteral("1"));
    view->sort();
    EXPECT_EQ(texts(items()), QStringList({"a", "b", "c"}));
    // A new handler reverses every result; the view must sort everything again rather than trust
    // the previous order.
    view->OnCompareItems = [](TObject*, TTreeListItem*, TTreeListItem*, int32_t& result) { result = -result; };
    view->sort();
    EXPECT_EQ(texts(items()), QStringList({"c", "b", "a"})) << "a new handler";
    view->OnCompareItems = nullptr;
    view->sort();
    EXPECT_EQ(texts(items()), QStringList({"a", "b", "c"})) << "no handler";
    view->F_SortColumnInverted = true;
    view->sort();
    EXPECT_EQ(texts(items()), QStringList({"c", "b", "a"})) << "inverted";
    view->F_SortColumnInverted = false;
    view->sort();
    EXPECT_EQ(texts(items()), QStringList({"a", "b", "c"})) << "not inverted";
    view->SetSortColumn(1);
    view->sort();
    // Column 1 puts a (key 2) last; b and c tie on key 1 and keep the order the previous sort
    // left.
    EXPECT_EQ(texts(items()), QStringList({"b", "c", "a"})) << "another column, ties kept in their order";
}

// ------------------------------------------------- a sort that lets its caller work

namespace {

// A tree of Rows rows with keys full of ties, a few with children.
void addTreeWithTies(TTreeListItems* list, std::mt19937& random, int rows)
{
    // Keys run 0 to rows/4, so each key is shared by about four top-level rows.
    std::uniform_int_distribution<int> key(0, rows / 4);
    for (int i = 0; i < rows; ++i) {
        TTreeListItem* row = list->Add(QStringLiteral("k%1").arg(key(random)));
        // Cell 1 names rows uniquely within their level, so tree() identifies rows exactly.
        row->SetRecordItemsText(1, QStringLiteral("r%1").arg(i));
        // Every 97th row, the first included, gets 40 children keyed from the same range.
        if (i % 97 == 0)
            for (int j = 0; j < 40; ++j)
                row->SubItems()->Add(QStringLiteral("k%1").arg(key(random)))->SetRecordItemsText(1, QStringLiteral("c%1").arg(j));
    }
}

// Every row in tree order, by its unique cell 1.
QStringList tree(TTreeListItems* list)
{
    // Each row comes before its children, depth first.
    QStringList out;
    for (int32_t i = 0; i < list->Count(); ++i) {
        out << list->Items(i)->GetRecordItemsText(1);
        out << tree(list->Items(i)->SubItems());
    }
    return out;
}

} // namespace

TEST_F(SortTest, ASortThatLetsItsCallerWorkGivesThePlainSortsOrderAndEvent)
{
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "ascending");
        std::mt19937 random(21);
        // Two views filled from the same seed hold identical trees; the plain sort gives the order
        // the paused sort must reach.
        addTreeWithTies(items(), random, 20000);
        SortView plain(nullptr);
        std::mt19937 same(21);
        addTreeWithTies(plain.Items(), same, 20000);
        view->F_SortColumnInverted = plain.F_SortColumnInverted = inverted;
        int sorted = 0;
        view->OnItemsSortedEvent = [&](TObject*) { ++sorted; };
        int between = 0;

        // The callback runs between portions of the sort with the redraw block held; returning
        // true lets the sort go on, and sort returns true once the whole tree is done.
        EXPECT_TRUE(view->sort([&] {
            ++between;
            EXPECT_GT(view->f_RedrawBlock, 0) << "nothing is drawn half sorted";
            return true;
        }));
        plain.sort();

        // A tree this large must give at least five pauses.
        EXPECT_GE(between, 5);
        // One sorted event for the whole sort, not one per portion.
        EXPECT_EQ(sorted, 1);
        EXPECT_EQ(view->f_RedrawBlock, 0);
        ASSERT_EQ(tree(items()), tree(plain.Items()));
        // Cleared so the next direction starts from a new tree; plain is freed at the end of each
        // pass.
        items()->Clear();
    }
}

TEST_F(SortTest, ASortStoppedOrWhoseRowsChangeMeanwhileStopsAndTheNextSortComparesEveryRow)
{
    struct Case {
        const char* name;
        std::function<bool()> between;
    };
    // Set per case to the last top-level row before sorting, so "a child added" edits a row that
    // exists.
    TTreeListItem* kept = nullptr;
    // Callbacks that change rows return true, asking the sort to go on; the change alone must
    // still stop it at that same pause.
    const Case cases[] = {
        {"stopped by its caller", [] { return false; }},
        {"a row added", [&] { return items()->Add(QStringLiteral("k0")) != nullptr; }},
        {"a row removed", [&] { return items()->RemoveObject(items()->Items(0)) >= 0; }},
        {"rows exchanged", [&] { items()->Exchange(0, 1); return true; }},
        {"a child added", [&] { return kept->SubItems()->Add(QStringLiteral("k0")) != nullptr; }},
        {"every row freed", [&] { items()->Clear(); return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(5);
        addTreeWithTies(items(), random, 10000);
        kept = items()->Items(items()->Count() - 1);
        int sorted = 0;
        view->OnItemsSortedEvent = [&](TObject*) { ++sorted; };
        int between = 0;

        // The stopped sort returns false.
        EXPECT_FALSE(view->sort([&] {
            ++between;
            return c.between();
        }));

        EXPECT_EQ(between, 1) << "no pause after the one that stopped it";
        EXPECT_EQ(sorted, 0);
        EXPECT_EQ(view->f_RedrawBlock, 0);
        const auto compare = [](TTreeListItem* a, TTreeListItem* b) { return ::naturalCompare(a->Text(), b->Text()); };
        // The expected order starts from the rows as the stopped sort and the change left them.
        const QStringList top = fullSortOf(items(), compare);
        int asked = 0;
        view->OnCompareItems = [&](TObject*, TTreeListItem*, TTreeListItem*, int32_t&) { ++asked; };
        view->sort();
        EXPECT_EQ(texts(items()), top);
        // A stopped sort leaves nothing the next sort may trust, so at least every neighbour pair
        // is compared again.
        EXPECT_GE(asked, items()->Count() - 1) << "every row compared again";
        view->OnCompareItems = nullptr;
        items()->Clear();
    }
}

// ------------------------------------------------- rows added one per update

TEST_F(SortTest, RowsAddedOnePerUpdateLandingAnywhereGiveTheFullStableSortsOrder)
{
    // A sorted list of 3000 rows keyed by cell 1 (keys 1000 to 3999, a
    // third of them twice), then 2500 rows added each in its own update,
    // as a Search adds its hits; cell 0 names every row. The order read at
    // any moment is that of a stable sort of all rows in the order they
    // were added, ties included; reads come at a few moments between.
    struct Case {
        const char* name;
        // The key of each added row, from its index or the shared generator.
        std::function<int(int hit, std::mt19937& random)> key;
        bool inverted;
    };
    // Initial keys lie in 1000 to 3999: 999 - hit%1000 lies below all and repeats after 1000 hits,
    // 4000+hit above all, 2600 - hit/2 falls through the middle two rows at a time, and 1000 +
    // (hit*7)%50 repeats keys already present.
    const Case cases[] = {
        {"each before all others", [](int hit, std::mt19937&) { return 999 - hit % 1000; }, false},
        {"each after all others", [](int hit, std::mt19937&) { return 4000 + hit; }, false},
        {"in the middle, falling", [](int hit, std::mt19937&) { return 2600 - hit / 2; }, false},
        {"anywhere, as a disk gives names",
         [](int, std::mt19937& random) { return std::uniform_int_distribution<int>(0, 4999)(random); }, false},
        {"equal to rows there and to each other",
         [](int hit, std::mt19937&) { return 1000 + (hit * 7) % 50; }, false},
        {"anywhere, the order inverted",
         [](int, std::mt19937& random) { return std::uniform_int_distribution<int>(0, 4999)(random); }, true},
        {"each first in the inverted order", [](int hit, std::mt19937&) { return 4000 + hit; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        auto list = std::make_unique<SortView>(nullptr);
        list->OnCompareItems = [](TObject*, TTreeListItem* a, TTreeListItem* b, int32_t& result) {
            result = ::naturalCompare(a->GetRecordItemsText(1), b->GetRecordItemsText(1));
        };
        // Set before tlvoSorted so the first sort already uses the direction.
        list->F_SortColumnInverted = c.inverted;
        list->SetOptions(list->Options() + tlvoSorted);
        std::vector<std::pair<int, QString>> added;
        // Each row in its own update; added records key and name in arrival order, the model the
        // view is checked against.
        const auto addRow = [&](int key) {
            const QString name = QStringLiteral("r%1").arg(added.size());
            list->BeginUpdate();
            list->Items()->Add(name)->SetRecordItemsText(1, QString::number(key));
            list->EndUpdate();
            added.push_back({key, name});
        };
        // With inversion the model compares with >, so equal keys still keep arrival order, as
        // negating the comparison does.
        const auto expected = [&] {
            std::vector<std::pair<int, QString>> sorted = added;
            std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
                return c.inverted ? a.first > b.first : a.first < b.first;
            });
            QStringList out;
            for (const auto& row : sorted)
                out << row.second;
            return out;
        };
        // i%3 == 1 takes one off: keys 1000, 1000, 1002, 1003, 1003, 1005, and so on, one key in
        // three held twice.
        for (int i = 0; i < 3000; ++i)
            addRow(1000 + i - (i % 3 == 1 ? 1 : 0));
        // Rows added in ascending key order must already stand in order.
        ASSERT_EQ(texts(list->Items()), expected());

        for (int hit = 0; hit < 2500; ++hit) {
            addRow(c.key(hit, random));
            if (hit == 0 || hit == 5 || hit == 1700 || hit == 2499) {
                ASSERT_EQ(texts(list->Items()), expected()) << "after hit " << hit;
                // The row of an item is its place.
                TTreeListItem* last = list->Items()->Items(list->Items()->Count() - 1);
                // The last row read back by index must report that index from IndexOf.
                EXPECT_EQ(list->Items()->IndexOf(last), list->Items()->Count() - 1);
            }
        }
    }
}

// ------------------------------------------------- a header click over many rows

TEST_F(HeaderClickTest, AClicksSortLetsMessagesThroughAndEndsInOrderWhateverInputArrives)
{
    // 20,000 rows more: cell 0 names them, cell 1 holds a key of its own,
    // cell 2 one of 300 keys shared by many. Input arrives at the third
    // message pass of the click's sort; the rows end in the order of the
    // last column chosen.
    struct Case {
        const char* name;
        int firstSection;
        std::function<void()> input;
        int32_t column;
        bool inverted;
        int clicks;
    };
    // Middle of section i, 5 pixels down.
    const auto section = [](int i) { return TPoint(i * 100 + 50, 5); };
    // A second click on another section ends in that column ascending; a second click on the
    // section just chosen inverts it; keys, a freed row or a closed window leave the first click's
    // choice.
    const Case cases[] = {
        {"no input, keys shared by many rows", 2, [] {}, 2, false, 1},
        {"another section clicked", 2, [&] { PostMouseClick(view->F_Header, section(1)); }, 1, false, 2},
        {"the same section clicked again", 1, [&] { PostMouseClick(view->F_Header, section(1)); }, 1, true, 2},
        {"keys pressed", 1,
         [&] {
             PostKeyClick(view, Qt::Key_End);
             PostKeyClick(view, Qt::Key_Up);
         },
         1, false, 1},
        {"a row freed", 1, [&] { view->Items()->RemoveObject(view->Items()->Items(7)); }, 1, false, 1},
        {"the window closed", 1, [&] { Form->Close(); }, 1, false, 1},
        {"the view freed", 1,
         [&] {
             delete view;
             view = nullptr;
         },
         1, false, 1},
    };
    int sortedEvents = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // When a case has freed the view, a new one is made as in SetUp, with a handler that only
        // records.
        if (!view) {
            view = new SortView(Form);
            view->SetParent(Form);
            view->SetBounds(0, 0, 380, 280);
            view->Columns()->Clear();
            for (int i = 0; i < 3; ++i)
                view->Columns()->Add()->SetWidth(100);
            view->OnUserSortItemsEvent = [this](TObject*, int32_t& column, bool& inverted) {
                userSorts.push_back({column, inverted});
            };
        }
        // Shown again each case, since one case closes the window.
        Form->Show();
        view->Items()->Clear();
        std::mt19937 random(3);
        std::vector<int> keys(20000);
        std::iota(keys.begin(), keys.end(), 0);
        std::shuffle(keys.begin(), keys.end(), random);
        view->BeginUpdate();
        for (int i = 0; i < 20000; ++i) {
            // Padding to five digits gives every digit run the same length, so names and keys sort
            // by value; r00000 to r19999 come in order.
            TTreeListItem* row = view->Items()->Add(QStringLiteral("r%1").arg(i, 5, 10, QLatin1Char('0')));
            row->SetRecordItemsText(1, QStringLiteral("k%1").arg(keys[size_t(i)], 5, 10, QLatin1Char('0')));
            // key % 300 gives 300 values of cell 2, each shared by about 67 rows.
            row->SetRecordItemsText(2, QStringLiteral("t%1").arg(keys[size_t(i)] % 300, 3, 10, QLatin1Char('0')));
        }
        view->EndUpdate();
        // Sorting by column 0 first puts the rows in name order before the click.
        view->SetOptions(view->Options() + tlvoSorted);
        view->SetSortColumn(0);
        ProcessEvents();
        // Only handler calls from the click below count.
        userSorts.clear();

        // What a full stable sort of the rows as they stand gives.
        std::vector<TTreeListItem*> rows;
        for (int32_t i = 0; i < view->Items()->Count(); ++i)
            rows.push_back(view->Items()->Items(i));
        // For the case that frees a row, the row at index 7 of the order before the click is left
        // out of the expected order.
        const bool freesARow = std::string(c.name) == "a row freed";
        if (freesARow)
            rows.erase(rows.begin() + 7);
        // A stable sort of the order before the click by the last column chosen; cell 1 keys are
        // all distinct, so two clicks in a row still have one right answer.
        std::stable_sort(rows.begin(), rows.end(), [&](TTreeListItem* a, TTreeListItem* b) {
            const int32_t r = ::naturalCompare(a->GetRecordItemsText(c.column), b->GetRecordItemsText(c.column));
            return c.inverted ? r > 0 : r < 0;
        });
        QStringList expected;
        for (TTreeListItem* row : rows)
            expected << row->Text();

        int passes = 0;
        bool heldBlock = true;
        // Runs at each message pass of the click's sort with the view being sorted; it notes
        // whether the redraw block is held at every pass and fires the case's input at the third.
        SetHeaderSortPassHook([&](TTreeListView* sorted) {
            EXPECT_EQ(sorted, view);
            heldBlock = heldBlock && view->f_RedrawBlock > 0;
            if (++passes == 3)
                c.input();
        });
        sortedEvents = 0;
        view->OnItemsSortedEvent = [&](TObject*) { ++sortedEvents; };
        PostMouseClick(view->F_Header, section(c.firstSection));
        ProcessEvents();
        // Removed so it cannot fire in later cases or tests.
        SetHeaderSortPassHook(nullptr);

        EXPECT_GE(passes, 3);
        // Once the view is freed nothing more is checked on it.
        if (!view)
            continue;
        EXPECT_TRUE(heldBlock) << "nothing is painted half sorted";
        // One handler call per click, a click posted during the sort included.
        EXPECT_EQ(int(userSorts.size()), c.clicks);
        EXPECT_EQ(view->SortColumn(), c.column);
        EXPECT_EQ(view->F_SortColumnInverted, c.inverted);
        EXPECT_EQ(view->f_RedrawBlock, 0);
        // At least one, since a second click may sort again.
        EXPECT_GE(sortedEvents, 1);
        EXPECT_EQ(texts(view->Items()), expected);
    }
}
