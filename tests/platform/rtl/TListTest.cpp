/*
 * Tests TList, a list of untyped pointers: adding, inserting and indexed access; deleting,
 * swapping, moving and removing; bounds errors that name the bad index and leave the list
 * unchanged; capacity and count; sorting with a compare function, including one that throws; and a
 * Clear that is virtual. The fixture stores pointers into a fixed int array, so contents can be
 * compared as ints, with -1 standing for a null entry.
 */
#include "support/PrintQString.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Pointers to the ints of a fixed array, so entries are easy to name.
class TListFixture : public ::testing::Test {
protected:
    int v[6] = {0, 1, 2, 3, 4, 5};
    void* p(int i) { return &v[i]; }

    void fill(TList& l, std::initializer_list<int> items)
    {
        for (int i : items)
            l.Add(p(i));
    }
    std::vector<int> contents(const TList& l)
    {
        std::vector<int> out;
        for (int32_t i = 0; i < l.Count(); ++i)
            out.push_back(l.Get(i) ? *static_cast<int*>(l.Get(i)) : -1);
        return out;
    }
    void expectIndexError(const std::function<void()>& f, int index)
    {
        try {
            f();
            ADD_FAILURE() << "no EListError for index " << index;
        } catch (const EListError& e) {
            // The message names the offending index, for example "List index out of bounds (3)".
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(index));
        }
    }
};

} // namespace

TEST_F(TListFixture, AddInsertAndIndexedAccess)
{
    TList l;
    EXPECT_EQ(l.Add(p(1)), 0);
    EXPECT_EQ(l.Add(p(3)), 1);
    l.Insert(1, p(2));
    l.Insert(0, p(0));
    l.Insert(4, p(4)); // Count itself appends
    EXPECT_EQ(contents(l), (std::vector<int>{0, 1, 2, 3, 4}));
    // Put, Items, SetItems and operator[] all reach the same slot.
    l.Put(2, p(5));
    EXPECT_EQ(l.Items(2), p(5));
    l.SetItems(2, nullptr);
    EXPECT_EQ(l[2], nullptr);
    EXPECT_EQ(l.First(), p(0));
    EXPECT_EQ(l.Last(), p(4));
}

TEST_F(TListFixture, DeleteExchangeMoveRemove)
{
    TList l;
    fill(l, {0, 1, 2, 3, 4});
    l.Delete(1);
    EXPECT_EQ(contents(l), (std::vector<int>{0, 2, 3, 4}));
    // Swapping indexes 0 and 3 of {0, 2, 3, 4} gives {4, 2, 3, 0}.
    l.Exchange(0, 3);
    EXPECT_EQ(contents(l), (std::vector<int>{4, 2, 3, 0}));
    // Move takes the entry at 0 (the 4) out and inserts it at 2: {2, 3, 4, 0}.
    l.Move(0, 2);
    EXPECT_EQ(contents(l), (std::vector<int>{2, 3, 4, 0}));
    l.Move(3, 0);
    EXPECT_EQ(contents(l), (std::vector<int>{0, 2, 3, 4}));
    // Remove returns the index the entry had, and -1 once it is absent.
    EXPECT_EQ(l.Remove(p(3)), 2);
    EXPECT_EQ(l.Remove(p(3)), -1);
    EXPECT_EQ(contents(l), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(l.IndexOf(p(4)), 2);
    EXPECT_EQ(l.IndexOf(p(5)), -1);
    // Extract returns the pointer it took out, or nullptr when it is absent.
    EXPECT_EQ(l.Extract(p(2)), p(2));
    EXPECT_EQ(l.Extract(p(2)), nullptr);
    EXPECT_EQ(contents(l), (std::vector<int>{0, 4}));
}

TEST_F(TListFixture, RemoveTakesTheFirstOfEqualEntries)
{
    TList l;
    fill(l, {1, 2, 1});
    EXPECT_EQ(l.Remove(p(1)), 0);
    EXPECT_EQ(contents(l), (std::vector<int>{2, 1}));
}

TEST_F(TListFixture, BadIndexesRaiseAndLeaveTheListUnchanged)
{
    TList l;
    fill(l, {0, 1, 2});
    struct Case {
        const char* what;
        int index;
        std::function<void(TList&)> op;
    };
    // The reported index is the bad one: Insert accepts Count but not Count+1, and Exchange checks
    // its first index before its second.
    const std::vector<Case> cases = {
        {"Get -1", -1, [](TList& t) { t.Get(-1); }},
        {"Get Count", 3, [](TList& t) { t.Get(3); }},
        {"Put", 3, [&](TList& t) { t.Put(3, p(0)); }},
        {"Delete", 5, [](TList& t) { t.Delete(5); }},
        {"Insert past Count", 4, [&](TList& t) { t.Insert(4, p(0)); }},
        {"Insert negative", -1, [&](TList& t) { t.Insert(-1, p(0)); }},
        {"Exchange first", 7, [](TList& t) { t.Exchange(7, 0); }},
        {"Exchange second", 3, [](TList& t) { t.Exchange(0, 3); }},
        {"Move to", 3, [](TList& t) { t.Move(0, 3); }},
        {"Move from", 9, [](TList& t) { t.Move(9, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectIndexError([&] { c.op(l); }, c.index);
        EXPECT_EQ(contents(l), (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(TListFixture, EmptyListHasNoFirstOrLast)
{
    TList l;
    // On an empty list, First reports index 0 and Last reports Count-1, which is -1.
    expectIndexError([&] { l.First(); }, 0);
    expectIndexError([&] { l.Last(); }, -1);
}

TEST_F(TListFixture, MoveToTheSameIndexChecksNothing)
{
    TList l;
    fill(l, {0});
    // Index 2 is out of range for one entry, yet a move onto the same index returns without
    // checking.
    l.Move(2, 2);
    EXPECT_EQ(contents(l), (std::vector<int>{0}));
}

TEST_F(TListFixture, CapacityGrowsAndCountCanBeSet)
{
    TList l;
    EXPECT_EQ(l.Capacity(), 0);
    l.Add(p(0));
    EXPECT_GE(l.Capacity(), 1);
    for (int i = 0; i < 100; ++i)
        l.Add(p(i % 6));
    EXPECT_EQ(l.Count(), 101);
    EXPECT_GE(l.Capacity(), 101);

    // Shrinking the count drops the tail; growing it again adds null entries, seen as -1.
    l.SetCount(3);
    EXPECT_EQ(contents(l), (std::vector<int>{0, 0, 1}));
    l.SetCount(5);
    EXPECT_EQ(contents(l), (std::vector<int>{0, 0, 1, -1, -1}));
    l.SetCapacity(5);
    EXPECT_EQ(l.Capacity(), 5);
    // Capacity may not go below Count, which is 5 here.
    EXPECT_THROW(l.SetCapacity(4), EListError);
    EXPECT_THROW(l.SetCount(-1), EListError);
    // Pack drops the null entries.
    l.Pack();
    EXPECT_EQ(contents(l), (std::vector<int>{0, 0, 1}));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    // Clear also releases the capacity.
    EXPECT_EQ(l.Capacity(), 0);
}

TEST_F(TListFixture, SortOrdersByCompare)
{
    TList l;
    fill(l, {3, 1, 4, 0, 5, 2});
    // The compare function returns a negative, zero or positive value, like a subtraction.
    l.Sort([](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
    EXPECT_EQ(contents(l), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    l.Sort([](void* a, void* b) { return *static_cast<int*>(b) - *static_cast<int*>(a); });
    EXPECT_EQ(contents(l), (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

TEST_F(TListFixture, SortWhoseCompareRaisesKeepsEveryEntry)
{
    TList l;
    fill(l, {3, 1, 4, 0, 5, 2});
    int calls = 0;
    // The fourth comparison throws; the exception reaches the caller and the list still holds
    // every entry in its original order.
    EXPECT_THROW(l.Sort([&](void*, void*) -> int {
        if (++calls == 4)
            throw std::runtime_error("compare failed");
        return 1;
    }),
                 std::runtime_error);
    EXPECT_EQ(contents(l), (std::vector<int>{3, 1, 4, 0, 5, 2}));
}

namespace {
// A list whose Clear is overridden, as an owning list's is.
class CountingList : public TList {
public:
    int* clears;
    explicit CountingList(int* c) : clears(c) {}
    // Virtual calls in a base destructor do not reach an override, so the derived destructor calls
    // Clear itself.
    ~CountingList() override { Clear(); }
    void Clear() override
    {
        ++*clears;
        TList::Clear();
    }
};
} // namespace

TEST_F(TListFixture, ClearIsVirtualAndADerivedDestructorRunsIt)
{
    int clears = 0;
    {
        CountingList l(&clears);
        l.Add(p(0));
        TList* base = &l;
        base->Clear();
        EXPECT_EQ(clears, 1);
        EXPECT_EQ(l.Count(), 0);
    }
    // The second count comes from the destructor at the end of the scope.
    EXPECT_EQ(clears, 2);
}
