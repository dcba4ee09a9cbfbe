// Sort keys a view's user hands it: rows placed by keys lie exactly where
// the comparison alone puts them, the comparison is asked only where keys
// tie, and keys made before a change of a row's cells, of the column or of
// the direction are never used after it.

#include "TestView.h"
#include "support/PrintQString.h"
#include "support/WclTest.h"

#include "platform/wcl/THeaderControl.h"
#include "platform/wcl/THeaderSection.h"
#include "platform/wcl/THeaderSections.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Where two orders first differ, for a readable failure.
std::string firstDifference(const QStringList& got, const QStringList& expected)
{
    for (qsizetype i = 0; i < std::min(got.size(), expected.size()); ++i)
        if (got[i] != expected[i])
            return "at " + std::to_string(i) + ": " + got[i].toStdString() + " where " + expected[i].toStdString() +
                   " belongs";
    if (got.size() != expected.size())
        return std::to_string(got.size()) + " rows instead of " + std::to_string(expected.size());
    return "none";
}

class KeyView : public TestView {
public:
    using TestView::TestView;
    using TTreeListView::F_SortColumnInverted;
    using TTreeListView::naturalCompare;
};

// Rows name themselves in cell 0; cells 1 and 2 hold whole numbers, which
// the view's comparison orders as numbers. The key of a row is its number
// in the sort column divided by Group: rows of one group tie on their keys.
class SortKeyTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        view = new KeyView(Form);
        view->SetParent(Form);
        view->SetBounds(0, 0, 380, 280);
        view->Columns()->Clear();
        for (int i = 0; i < 3; ++i)
            view->Columns()->Add()->SetWidth(100);
        view->OnCompareItems = [this](TObject*, TTreeListItem*, TTreeListItem*, int32_t&) { ++asked; };
        view->OnSortKey = [this](TObject*, TTreeListItem* item, TTreeListSortKey& key) {
            ++keysAsked;
            key.High = uint64_t(item->GetRecordItemsText(view->SortColumn()).toLongLong() / group);
            key.Low = 0;
        };
        view->SetSortColumn(1);
        view->SetOptions(view->Options() + tlvoSorted);
        ProcessEvents();
    }

    // Adds a row in its own update, as a Search adds a hit.
    void addRow(int64_t first, int64_t second = 0)
    {
        view->BeginUpdate();
        TTreeListItem* row = view->Items()->Add(QStringLiteral("r%1").arg(serial++));
        row->SetRecordItemsText(1, QString::number(first));
        row->SetRecordItemsText(2, QString::number(second));
        view->EndUpdate();
    }

    QStringList names() const
    {
        QStringList out;
        for (int32_t i = 0; i < view->Items()->Count(); ++i)
            out << view->Items()->Items(i)->Text();
        return out;
    }

    // The order a stable sort of Rows (in the order given) by the view's
    // comparison of column Column gives.
    QStringList sortedBy(std::vector<TTreeListItem*> rows, int32_t column, bool inverted) const
    {
        std::stable_sort(rows.begin(), rows.end(), [&](TTreeListItem* a, TTreeListItem* b) {
            const int32_t r =
                KeyView::naturalCompare(a->GetRecordItemsText(column), b->GetRecordItemsText(column));
            return inverted ? r > 0 : r < 0;
        });
        QStringList out;
        for (TTreeListItem* row : rows)
            out << row->Text();
        return out;
    }

    // The rows in the order they were added.
    std::vector<TTreeListItem*> rowsAsAdded() const
    {
        std::vector<TTreeListItem*> rows;
        for (int32_t i = 0; i < view->Items()->Count(); ++i)
            rows.push_back(view->Items()->Items(i));
        std::sort(rows.begin(), rows.end(), [](TTreeListItem* a, TTreeListItem* b) {
            return a->Text().mid(1).toInt() < b->Text().mid(1).toInt();
        });
        return rows;
    }

    void clickSection(int i)
    {
        MouseClick(view->F_Header, TPoint(i * 100 + 50, 5));
        ProcessEvents();
    }

    KeyView* view = nullptr;
    int64_t group = 1;
    int asked = 0;
    int keysAsked = 0;
    int serial = 0;
};

} // namespace

TEST_F(SortKeyTest, RowsPlacedByKeysLieWhereTheComparisonPutsThemAndItIsAskedOnlyWhereKeysTie)
{
    // 3,000 rows in order, then 2,500 added one per update landing
    // anywhere (numbers 0 to 4,999,999 in random order, a few equal to
    // rows there); the order is read at a few moments between.
    struct Case {
        const char* name;
        int64_t group;
        bool inverted;
        // The comparisons asked per added row, at most and at least.
        double atMost;
        double atLeast;
    };
    const Case cases[] = {
        {"keys that tell every number apart", 1, false, 0.1, 0},
        {"the same, the order inverted", 1, true, 0.1, 0},
        {"keys tied in groups of a thousand numbers, told apart past the key", 1000, false, 2, 0.2},
        {"keys that all tie", 100000000, false, 40, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->Items()->Clear();
        group = c.group;
        view->F_SortColumnInverted = c.inverted;
        std::mt19937 random(7);
        for (int i = 0; i < 3000; ++i)
            addRow(int64_t(i) * 1667);
        std::uniform_int_distribution<int64_t> anywhere(0, 4999999);
        asked = 0;
        for (int hit = 0; hit < 2500; ++hit) {
            addRow(hit % 50 == 0 ? int64_t(hit) * 1667 : anywhere(random));
            if (hit == 0 || hit == 5 || hit == 1700 || hit == 2499) {
                ASSERT_EQ(firstDifference(names(), sortedBy(rowsAsAdded(), 1, c.inverted)), "none") << "after hit " << hit;
            }
        }
        EXPECT_LE(asked, c.atMost * 2500);
        EXPECT_GE(asked, c.atLeast * 2500);
    }
}

TEST_F(SortKeyTest, ARowWhoseCellsChangedAfterItWasPlacedIsPlacedByItsNewCells)
{
    // Distinct numbers, so that one order alone is right. Between hits,
    // a row placed long ago, a row just placed and a row still waiting
    // for its place get new numbers.
    std::vector<int64_t> numbers(6000);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::mt19937 random(3);
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (size_t i = 0; i < 2000; ++i)
        addRow(numbers[i] * 10);
    int64_t next = 60000;
    for (size_t hit = 2000; hit < 6000; ++hit) {
        addRow(numbers[hit] * 10);
        if (hit % 500 == 250) {
            const int32_t count = view->Items()->Count();
            // Read by place: every row waiting is placed first.
            TTreeListItem* placed = view->Items()->Items(int32_t(hit % 1000));
            view->BeginUpdate();
            placed->SetRecordItemsText(1, QString::number(next++ * 10 + 5));
            view->EndUpdate();
            addRow(next++ * 10 + 1);
            addRow(next++ * 10 + 1);
            // The row added last, waiting: its cells change before it is
            // placed.
            TTreeListItem* waiting = nullptr;
            for (TTreeListItem* row : rowsAsAdded())
                waiting = row;
            view->BeginUpdate();
            waiting->SetRecordItemsText(1, QString::number((hit - 2000) * 10 + 3));
            view->EndUpdate();
            ASSERT_EQ(view->Items()->Count(), count + 2);
            ASSERT_EQ(firstDifference(names(), sortedBy(rowsAsAdded(), 1, false)), "none") << "after hit " << hit;
        }
    }
    ASSERT_EQ(firstDifference(names(), sortedBy(rowsAsAdded(), 1, false)), "none");
}

TEST_F(SortKeyTest, HeaderClicksToAnotherColumnAndBackUseKeysOfTheColumnChosen)
{
    // Cells 1 and 2 hold distinct numbers in two orders unlike each other
    // and unlike that of the rows' coming; hits keep coming between the
    // clicks.
    const auto addHits = [&](int count) {
        for (int i = 0; i < count; ++i)
            addRow(int64_t(serial) * 7919 % 1000003, int64_t(serial) * 104729 % 1000003);
    };
    addHits(3000);
    struct Step {
        const char* what;
        int section;
        int32_t column;
        bool inverted;
    };
    const Step steps[] = {
        {"cell 2", 2, 2, false},
        {"cell 2 inverted", 2, 2, true},
        {"back to cell 1", 1, 1, false},
        {"cell 1 inverted", 1, 1, true},
        {"cell 2 again", 2, 2, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        clickSection(s.section);
        ASSERT_EQ(view->SortColumn(), s.column);
        ASSERT_EQ(view->F_SortColumnInverted, s.inverted);
        ASSERT_EQ(firstDifference(names(), sortedBy(rowsAsAdded(), s.column, s.inverted)), "none") << "after the click";
        keysAsked = 0;
        addHits(2000);
        EXPECT_GE(keysAsked, 2000) << "every row placed after the click has a key of the column chosen";
        ASSERT_EQ(firstDifference(names(), sortedBy(rowsAsAdded(), s.column, s.inverted)), "none") << "after the hits";
    }
}

