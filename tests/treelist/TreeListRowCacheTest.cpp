// The view finds the row of an item, the item at a row, an item's
// neighbours and the selected rows from what it keeps between changes of
// the tree. Random edits, expansions, sorts, scrolls and selections of a
// small tree, each followed by every answer checked against one computed
// by walking the tree as it is.

#include "TestView.h"

#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

namespace {

class RowCacheTest : public ViewTest {
protected:
    // The items in tree order: all of them, and those shown (no collapsed
    // item above them).
    void walk(TTreeListItems* list, bool shown, std::vector<TTreeListItem*>& all, std::vector<TTreeListItem*>& rows)
    {
        for (int32_t i = 0; i < list->Count(); ++i) {
            TTreeListItem* item = list->Get(i);
            all.push_back(item);
            if (shown)
                rows.push_back(item);
            walk(item->SubItems(), shown && item->Expanded(), all, rows);
        }
    }

    // Every row and index question the view answers, against the walk.
    void checkAnswers(int step)
    {
        std::vector<TTreeListItem*> all, rows;
        walk(items(), true, all, rows);
        const TRealItemCounting collapsedToo{ricCountCollapsedsubItems};
        for (size_t r = 0; r < all.size(); ++r) {
            ASSERT_EQ(items()->GetItemWithRealIndex(int32_t(r), collapsedToo), all[r]) << "step " << step;
            ASSERT_EQ(items()->RealIndexOf(all[r], collapsedToo), int32_t(r)) << "step " << step;
            const auto shown = std::find(rows.begin(), rows.end(), all[r]);
            ASSERT_EQ(items()->RealIndexOf(all[r], {}), shown == rows.end() ? -1 : int32_t(shown - rows.begin()))
                << "step " << step;
            TTreeListItems* level = all[r]->ParentItems();
            ASSERT_EQ(level->indexOfItem(all[r]), level->IndexOf(static_cast<TObject*>(all[r]))) << "step " << step;
        }
        for (size_t r = 0; r < rows.size(); ++r)
            ASSERT_EQ(items()->GetItemWithRealIndex(int32_t(r), {}), rows[r]) << "step " << step;
        ASSERT_EQ(items()->GetItemWithRealIndex(int32_t(rows.size()), {}), nullptr) << "step " << step;
        ASSERT_EQ(items()->GetItemWithRealIndex(int32_t(all.size()), collapsedToo), nullptr) << "step " << step;
        ASSERT_EQ(items()->GetRealItemCount({}), int32_t(rows.size()) + 1) << "step " << step;
        // The count the scroll range comes from, when the view keeps one.
        if (view->f_shownRowCount >= 0) {
            ASSERT_EQ(view->f_shownRowCount, int32_t(rows.size()) + 1) << "step " << step;
        }

        // A page down and up from a few shown rows.
        for (int k = 0; k < 4 && !rows.empty(); ++k) {
            const int32_t from = pick(int32_t(rows.size()));
            const int32_t page = 1 + pick(7);
            const int32_t last = int32_t(rows.size()) - 1;
            ASSERT_EQ(rows[size_t(from)]->GetNextVisibleItem(page), rows[size_t(std::min(from + page, last))])
                << "step " << step;
            ASSERT_EQ(rows[size_t(from)]->GetPrevVisibleItem(page), rows[size_t(std::max(from - page, 0))])
                << "step " << step;
        }
    }

    int32_t pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random); }
    TTreeListItem* anyItem()
    {
        std::vector<TTreeListItem*> all, rows;
        walk(items(), true, all, rows);
        return all.empty() ? nullptr : all[size_t(pick(int32_t(all.size())))];
    }

    std::mt19937 random{2112};
    int serial = 0;
};

TEST_F(RowCacheTest, AnswersAsAWalkOfTheTreeAfterRandomEditsScrollsAndSelections)
{
    view->SetOptions({tlvoMultiSelect});
    std::vector<TTreeListItem*> reported;
    view->onDoSelect = [&](TTreeListItem* item) { reported.push_back(item); };
    for (int step = 0; step < 1500; ++step) {
        const int what = pick(14);
        TTreeListItem* item = anyItem();
        if (what <= 3 || !item) {
            // Rows appended at the top or below any item.
            TTreeListItems* list = item && what % 2 ? item->SubItems() : items();
            for (int k = 1 + pick(5); k > 0; --k)
                list->Add(QStringLiteral("r%1").arg(pick(40)));
        } else if (what == 4) {
            item->ParentItems()->RemoveObject(item);
        } else if (what == 5) {
            TTreeListItems* list = item->ParentItems();
            list->Exchange(pick(list->Count()), pick(list->Count()));
        } else if (what == 6) {
            TTreeListItems* list = item->ParentItems();
            list->Move(pick(list->Count()), pick(list->Count()));
        } else if (what == 7) {
            item->SetExpanded(!item->Expanded());
        } else if (what == 8) {
            // A changed cell, then the sort that places only what changed.
            item->SetText(QStringLiteral("r%1").arg(pick(40)));
            view->sort();
        } else if (what == 9) {
            view->sort();
        } else if (what == 10) {
            // Another row added to the selection.
            item->SetSelected(true);
        } else {
            // A row selected alone: the rows selected before are deselected
            // first, each reported, in tree order.
            std::vector<TTreeListItem*> all, rows, selected;
            walk(items(), true, all, rows);
            for (TTreeListItem* row : all)
                if (row->Selected())
                    selected.push_back(row);
            const bool wasFocused = item == view->focused();
            reported.clear();
            view->SetSelected(item);
            // The focused row is selected already and stays as it is.
            if (!wasFocused) {
                selected.push_back(item);
                selected.push_back(item);
                ASSERT_EQ(reported, selected) << "step " << step;
                ASSERT_TRUE(item->Selected()) << "step " << step;
                ASSERT_EQ(view->selCount(), 1) << "step " << step;
            }
        }
        checkAnswers(step);
        if (HasFatalFailure())
            return;
    }
}

// Lists emptied (freed at once or later, the top level or an item's
// children) and filled again, rows with and without children, expanded or
// not: every answer as a walk of the tree gives it.
TEST_F(RowCacheTest, ListsEmptiedAndFilledAgainAnswerAsAWalkOfTheTree)
{
    for (int step = 0; step < 600; ++step) {
        const int what = pick(10);
        TTreeListItem* item = anyItem();
        if (what == 0) {
            items()->Clear();
        } else if (what == 1) {
            items()->ClearFreeingLater();
        } else if (what == 2 && item) {
            item->SubItems()->Clear();
        } else if (what == 3 && item) {
            item->SetExpanded(!item->Expanded());
        } else if (what == 4) {
            view->sort();
        } else {
            TTreeListItems* list = item && what % 3 == 0 ? item->SubItems() : items();
            for (int k = 1 + pick(6); k > 0; --k)
                list->Add(QStringLiteral("r%1").arg(pick(40)));
        }
        checkAnswers(step);
        if (HasFatalFailure())
            return;
    }
}

} // namespace

namespace {

// Selecting a row alone begins the deselecting walk at the one selected
// row: a handler that selects rows as that row is deselected sees those
// behind it deselected by the walk and those before it left selected, as a
// walk from the top leaves them.
TEST_F(ViewTest, SelectingARowAloneDeselectsRowsAHandlerSelectsBehindTheOnlySelectedOne)
{
    view->SetOptions({tlvoMultiSelect});
    TTreeListItem* before = add("before");
    TTreeListItem* parent = add("parent");
    TTreeListItem* only = add(parent, "only");
    TTreeListItem* child = add(only, "child");
    TTreeListItem* behind = add("behind");
    TTreeListItem* target = add("target");
    view->SetSelected(only);
    ASSERT_EQ(view->selCount(), 1);
    bool done = false;
    view->OnSelect = [&](TObject*, TTreeListItem* item) {
        if (item == only && !only->Selected() && !done) {
            done = true;
            before->SetSelected(true);
            child->SetSelected(true);
            behind->SetSelected(true);
        }
    };
    view->SetSelected(target);
    EXPECT_TRUE(before->Selected());
    EXPECT_FALSE(only->Selected());
    EXPECT_FALSE(child->Selected());
    EXPECT_FALSE(behind->Selected());
    EXPECT_TRUE(target->Selected());
    EXPECT_EQ(view->selCount(), 2);
}

} // namespace
