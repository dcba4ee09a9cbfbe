/*
 * Checks how a tree of items is walked. Items are counted and indexed in depth-first order, with
 * or without the children of collapsed items. Single steps go forward and back, and visible steps
 * stop at both ends of the tree. Items are found by their text, and each item's parent is looked
 * up in a given list. A TItemHierarchyStack records the lists and indexes that lead down to an
 * item; stepping it forward must start from the item it was filled for, or EAssertionFailed is
 * thrown. Most tests use NavigationTest's eight-item tree, and the rest start from ViewTest's
 * empty list.
 */
#include "TestView.h"

#include "platform/rtl/Exception.h"

namespace {

// Default counting leaves out the sub items of collapsed items; ricCountCollapsedsubItems counts
// them too (7 against 9 below).
const TRealItemCounting visibleOnly{};
const TRealItemCounting everyItem{ricCountCollapsedsubItems};

// a (a1 (a11), a2), b collapsed (b1, b2), c
class NavigationTest : public ViewTest {
protected:
    NavigationTest()
    {
        a = add("a");
        a1 = add(a, "a1");
        a11 = add(a1, "a11");
        a2 = add(a, "a2");
        b = add("b");
        b1 = add(b, "b1");
        b2 = add(b, "b2");
        // b is collapsed after its children are added and before c, so c stays a visible top-level
        // item.
        b->Collapse();
        c = add("c");
    }

    // Both orders are depth-first; visible() drops b1 and b2, which hang under the collapsed b.
    std::vector<TTreeListItem*> all() const { return {a, a1, a11, a2, b, b1, b2, c}; }
    std::vector<TTreeListItem*> visible() const { return {a, a1, a11, a2, b, c}; }

    TTreeListItem *a, *a1, *a11, *a2, *b, *b1, *b2, *c;
};

TEST_F(ViewTest, RealItemCountOfFlatLists)
{
    // An empty list reports 1. Each count is one more than the number of items counted: three
    // items give 4, and five with the two collapsed ones give 6.
    EXPECT_EQ(items()->GetRealItemCount(visibleOnly), 1);
    add("x");
    add("y");
    TTreeListItem* z = add("z");
    EXPECT_EQ(items()->GetRealItemCount(visibleOnly), 4);
    add(z, "z1");
    add(z, "z2");
    z->Collapse();
    EXPECT_EQ(items()->GetRealItemCount(visibleOnly), 4);
    EXPECT_EQ(items()->GetRealItemCount(everyItem), 6);
}

TEST_F(NavigationTest, RealIndexesRoundTripForEveryCountedItem)
{
    // 7 and 9 are the 6 visible and the 8 total items, each plus one.
    EXPECT_EQ(items()->GetRealItemCount(visibleOnly), 7);
    EXPECT_EQ(items()->GetRealItemCount(everyItem), 9);
    struct Case {
        TRealItemCounting counting;
        std::vector<TTreeListItem*> order;
    };
    // For each counting, RealIndexOf and GetItemWithRealIndex invert each other along the order,
    // and the indexes -1 and order.size() both give nullptr.
    for (const Case& k : {Case{visibleOnly, visible()}, Case{everyItem, all()}}) {
        for (size_t i = 0; i < k.order.size(); ++i) {
            SCOPED_TRACE(k.order[i]->Text().toStdString());
            EXPECT_EQ(items()->RealIndexOf(k.order[i], k.counting), int32_t(i));
            EXPECT_EQ(items()->GetItemWithRealIndex(int32_t(i), k.counting), k.order[i]);
        }
        EXPECT_EQ(items()->GetItemWithRealIndex(-1, k.counting), nullptr);
        EXPECT_EQ(items()->GetItemWithRealIndex(int32_t(k.order.size()), k.counting), nullptr);
    }
    EXPECT_EQ(items()->RealIndexOf(b1, visibleOnly), -1);
    // When every item counts, b1 comes sixth (a, a1, a11, a2, b, b1) and so gets index 5.
    EXPECT_EQ(items()->RealIndexOf(b1, everyItem), 5);
    // Within a's sub list a1 is 0, a11 is 1 and a2 is 2; c lies outside that list, so it gets -1.
    EXPECT_EQ(a->SubItems()->RealIndexOf(a2, visibleOnly), 2) << "counted from the list it is asked of";
    EXPECT_EQ(a->SubItems()->RealIndexOf(c, everyItem), -1);
}

TEST_F(NavigationTest, WalksStopAtTheEndsOfTheTree)
{
    // At the ends, the plain steps return the item itself. GetNextItemIgnoringChildren instead
    // gives nullptr after c, even once c has the child c1.
    EXPECT_EQ(c->GetNextItem(), c);
    EXPECT_EQ(a->GetPrevItem(), a);
    add(c, "c1");
    EXPECT_EQ(c->GetNextItemIgnoringChildren(), nullptr);
    EXPECT_EQ(a11->GetNextItemIgnoringChildren(), a2);
    EXPECT_EQ(a2->GetNextItemIgnoringChildren(), b);
    // GetNextItem goes down into b1 although b is collapsed, and GetPrevItem goes back to the
    // deepest last item: c to b2 and a2 to a11.
    EXPECT_EQ(b->GetNextItem(), b1) << "into collapsed children too";
    EXPECT_EQ(b2->GetNextItem(), c);
    EXPECT_EQ(c->GetPrevItem(), b2);
    EXPECT_EQ(a2->GetPrevItem(), a11);
    EXPECT_EQ(a1->GetPrevItem(), a);
}

TEST_F(NavigationTest, LastSubSubItems)
{
    // GetLastSubSubItem goes down even through collapsed b and returns the item itself when it has
    // no children; the visible variant stops at collapsed b.
    EXPECT_EQ(a->GetLastSubSubItem(), a2);
    EXPECT_EQ(b->GetLastSubSubItem(), b2);
    EXPECT_EQ(b->GetLastVisibleSubSubItem(), b);
    EXPECT_EQ(a->GetLastVisibleSubSubItem(), a2);
    EXPECT_EQ(c->GetLastSubSubItem(), c);
}

TEST_F(NavigationTest, VisibleStepsStopAtTheEnds)
{
    struct Case {
        TTreeListItem* from;
        int32_t delta;
        TTreeListItem* expected;
    };
    // The visible order is a, a1, a11, a2, b, c, and each step clamps at a or c: b + 3 gives c, a
    // + 4 gives b, c - 2 gives a2, and steps of ±1000, INT32_MIN or -INT32_MAX stop at the ends.
    const std::vector<Case> cases = {
        {b, 3, c},    {a, 0, a},     {a, 4, b},   {a2, 1, b},  {b, 1, c},   {c, -2, a2},
        {c, 1, c},    {a11, -1, a1}, {a2, -2, a1}, {c, 1000, c}, {a, -5, a}, {a2, -INT32_MAX, a},
        {a, INT32_MIN, a},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from->Text().toStdString() + " " + std::to_string(k.delta));
        EXPECT_EQ(k.from->GetNextVisibleItem(k.delta), k.expected);
        // The same move is checked as a backward step by the negated delta, except for INT32_MIN,
        // whose negation overflows int32_t.
        if (k.delta != INT32_MIN) {
            EXPECT_EQ(k.from->GetPrevVisibleItem(-k.delta), k.expected);
        }
    }
}

TEST_F(ViewTest, PrevVisibleStepsCountAtTheFirstItem)
{
    TTreeListItem* first = add("first");
    // first's only child is hidden by the collapse, so first is the sole visible row before
    // second, and steps of 2 and 1 back both land on it.
    add(first, "hidden");
    first->Collapse();
    TTreeListItem* second = add("second");
    EXPECT_EQ(second->GetPrevVisibleItem(2), first);
    EXPECT_EQ(second->GetPrevVisibleItem(1), first);
}

TEST_F(NavigationTest, FindsByExactTextAlsoUnderCollapsedItems)
{
    // Text must match exactly, case included; the search goes into collapsed b and never leaves
    // the list it is asked of.
    EXPECT_EQ(items()->FindItemWithText(QStringLiteral("b2")), b2);
    EXPECT_EQ(items()->FindItemWithText(QStringLiteral("B2")), nullptr);
    EXPECT_EQ(items()->FindItemWithText(QStringLiteral("b")), b);
    EXPECT_EQ(a->SubItems()->FindItemWithText(QStringLiteral("c")), nullptr);
    // Only b1 has a cell in column 3. Searching column 2 for an empty string finds a, the first
    // item in order.
    b1->SetRecordItemsText(3, QStringLiteral("deep"));
    EXPECT_EQ(items()->FindItemWithRecordText(QStringLiteral("deep"), 3), b1);
    EXPECT_EQ(items()->FindItemWithRecordText(QStringLiteral("deep"), 2), nullptr);
    EXPECT_EQ(items()->FindItemWithRecordText(QString(), 2), a) << "a missing cell reads empty";
}

TEST_F(NavigationTest, ParentsInLists)
{
    // ParentItems is the list that holds the item. GetParentInList(nullptr) gives the top-level
    // ancestor; given a list, it gives the ancestor held in that list, or nullptr when the item is
    // not below that list.
    EXPECT_EQ(a11->ParentItems(), a1->SubItems());
    EXPECT_EQ(a->ParentItems(), items());
    EXPECT_EQ(a11->GetParentInList(nullptr), a);
    EXPECT_EQ(a11->GetParentInList(a->SubItems()), a1);
    EXPECT_EQ(a11->GetParentInList(b->SubItems()), nullptr);
}

TEST_F(NavigationTest, HierarchyStackOfADeepItem)
{
    TItemHierarchyStack stack;
    a11->GetParentHierarchyStack(stack);
    // size is the used depth: one entry each for the top list (a at 0), a's list (a1 at 0) and
    // a1's list (a11). The storage vector already holds 8 entries.
    ASSERT_EQ(stack.size, 3);
    EXPECT_EQ(stack.stack.size(), 8u);
    EXPECT_EQ(stack.stack[0].list, items());
    EXPECT_EQ(stack.stack[0].index, 0);
    EXPECT_EQ(stack.stack[1].list, a->SubItems());
    EXPECT_EQ(stack.stack[1].index, 0);
    EXPECT_EQ(stack.stack[2].list, a1->SubItems());
    EXPECT_EQ(stack.stack[2].list->Items(stack.stack[2].index), a11);

    // Filling the same stack again for c sets size to 1, with c at index 2 of the top list.
    c->GetParentHierarchyStack(stack);
    ASSERT_EQ(stack.size, 1);
    EXPECT_EQ(stack.stack[0].index, 2);
}

TEST_F(NavigationTest, SteppingTheStackVisitsTheRowsInOrder)
{
    struct Case {
        bool mustBeVisible;
        std::vector<TTreeListItem*> expected;
    };
    // Starting at a with a's stack, each call returns the next item in depth-first order, skipping
    // b's children only when mustBeVisible is set. After c it returns nullptr, and the stack is
    // empty.
    for (const Case& k : {Case{true, visible()}, Case{false, all()}}) {
        SCOPED_TRACE(k.mustBeVisible);
        TItemHierarchyStack stack;
        std::vector<TTreeListItem*> visited;
        a->GetParentHierarchyStack(stack);
        for (TTreeListItem* item = a; item; item = item->GetNextFromHierarchyStack(stack, k.mustBeVisible))
            visited.push_back(item);
        EXPECT_EQ(visited, k.expected);
        EXPECT_EQ(stack.size, 0);
    }
}

// A chain of 11 levels (items "0" to "10") needs 11 entries, so the storage grows from 8 to 16.
// Each entry names the item whose Indent equals its level.
TEST_F(ViewTest, TheStackGrowsByDoublingForDeepTrees)
{
    TTreeListItem* item = add("0");
    for (int depth = 1; depth <= 10; ++depth)
        item = add(item, std::to_string(depth).c_str());
    TItemHierarchyStack stack;
    item->GetParentHierarchyStack(stack);
    EXPECT_EQ(stack.size, 11);
    EXPECT_EQ(stack.stack.size(), 16u);
    for (int32_t level = 0; level < 11; ++level)
        EXPECT_EQ(stack.stack[size_t(level)].list->Items(stack.stack[size_t(level)].index)->Indent(), level);

    TTreeListItem* top = items()->Items(0);
    top->GetParentHierarchyStack(stack);
    int visited = 0;
    // Walking from the top with its one-entry stack reaches all 11 items as the walk descends
    // level by level.
    for (TTreeListItem* step = top; step; step = step->GetNextFromHierarchyStack(stack, true))
        ++visited;
    EXPECT_EQ(visited, 11);
}

TEST_F(NavigationTest, TheStackMustDesignateTheItem)
{
    TItemHierarchyStack empty;
    // The stack must end at the item that steps. An empty stack, or a1's stack used from a2,
    // throws EAssertionFailed and leaves size and indexes as they were.
    EXPECT_THROW(a->GetNextFromHierarchyStack(empty, true), EAssertionFailed);
    EXPECT_EQ(empty.size, 0);

    TItemHierarchyStack stack;
    a1->GetParentHierarchyStack(stack);
    try {
        a2->GetNextFromHierarchyStack(stack, true);
        ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed& e) {
        // The assertion message names the source file and the line.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TreeListViewNavigation.cpp, line "))) << e.what();
    }
    EXPECT_EQ(stack.size, 2);
    EXPECT_EQ(stack.stack[1].index, 0);
}

} // namespace
