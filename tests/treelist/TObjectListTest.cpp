#include "treelist/TDetachedItems.h"
#include "treelist/TObjectList.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TTreeListItems.h"
#include "treelist/TTreeListRecordItem.h"
#include "treelist/TreeListView.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FreedMemory.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* eventName(TListEventTyp typ)
{
    static const char* names[] = {"BeginEdit@", "EndEdit@", "Add@",  "Insert@", "Clear@",
                                  "Delete@",    "Exchange@", "Move@", "Sort@",   "Assign@"};
    return names[typ];
}

using Log = std::vector<std::string>;

std::string numbered(const char* prefix, int n)
{
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

// An object that writes into the log when it is freed, with the state of the
// list that frees it at that moment.
class Tracked : public TObject {
public:
    // Log is held by reference and must outlive the object; a null list gives just "free " plus
    // the name, as for objects made outside makeList.
    Tracked(Log& log, std::string name, TList* list = nullptr) : FLog(log), FName(std::move(name)), FList(list) {}
    ~Tracked() override
    {
        std::string entry = "free " + FName;
        // Reading the list while the object is dying shows how far its owner has got: "self" is
        // this slot, "obj" another object, and "nil" a slot already emptied, so a trace of
        // "nil,self,obj," means slot 0 was cleared before slot 1's object was freed.
        if (FList) {
            entry += numbered(" count=", FList->Count());
            entry += " entries=";
            for (int32_t i = 0; i < FList->Count(); ++i)
                entry += FList->Get(i) == this ? "self," : (FList->Get(i) ? "obj," : "nil,");
        }
        FLog.push_back(entry);
    }

private:
    Log& FLog;
    std::string FName;
    // Not owned; only read while the destructor runs.
    TList* FList;
};

// A list whose events go into the log with the list's count after the step.
class ObjectListTest : public ::testing::Test {
protected:
    // The lambda keeps this fixture's log, so events and Tracked frees land in one log in the
    // order they happen.
    TListEvent recorder()
    {
        return [this](TObjectList* list, TListEventTyp typ) {
            log.push_back(numbered(eventName(typ), list->Count()));
        };
    }
    // The event is attached only after filling, so the n Adds are not logged and the log starts
    // with the test's own step; objects are named o0 to o(n-1).
    std::unique_ptr<TObjectList> makeList(int n)
    {
        auto list = std::make_unique<TObjectList>(TListEvent());
        for (int i = 0; i < n; ++i)
            list->Add(new Tracked(log, numbered("o", i), list.get()));
        list->onListEvent = recorder();
        return list;
    }

    Log log;
};

TEST_F(ObjectListTest, EachOperationReportsOnceAfterItsStep)
{
    struct Case {
        const char* name;
        std::function<void(TObjectList&, Log&)> op;
        Log expected;
    };
    // Each case runs on a fresh list of three. Delete frees o1 by hand first, so its entry sees
    // count 3. RemoveObject frees o2 only after taking it out, so its entry sees count 2 and comes
    // before Delete@2.
    const std::vector<Case> cases = {
        {"BeginEdit", [](TObjectList& l, Log&) { l.BeginEdit(); }, {"BeginEdit@3"}},
        {"EndEdit", [](TObjectList& l, Log&) { l.EndEdit(); }, {"EndEdit@3"}},
        {"AddObject", [](TObjectList& l, Log& g) { EXPECT_EQ(l.AddObject(new Tracked(g, "n")), 3); }, {"Add@4"}},
        {"InsertObject", [](TObjectList& l, Log& g) { l.InsertObject(3, new Tracked(g, "n")); }, {"Insert@4"}},
        {"Delete", [](TObjectList& l, Log&) { delete static_cast<TObject*>(l.Get(1)); l.Delete(1); },
         {"free o1 count=3 entries=obj,self,obj,", "Delete@2"}},
        {"Exchange", [](TObjectList& l, Log&) { l.Exchange(0, 2); }, {"Exchange@3"}},
        {"Move", [](TObjectList& l, Log&) { l.Move(0, 2); }, {"Move@3"}},
        {"Sort", [](TObjectList& l, Log&) { l.Sort([](void*, void*) { return 0; }); }, {"Sort@3"}},
        {"RemoveObject", [](TObjectList& l, Log&) { EXPECT_EQ(l.RemoveObject(static_cast<TObject*>(l.Get(2))), 2); },
         {"free o2 count=2 entries=obj,obj,", "Delete@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto list = makeList(3);
        c.op(*list, log);
        EXPECT_EQ(log, c.expected);
        // Detaching the event keeps the destruction at the end of the iteration from reporting
        // into the log.
        list->onListEvent = nullptr;
    }
}

TEST_F(ObjectListTest, ClearOnAnEmptyListReportsTheBracketAndFreesNothing)
{
    auto list = makeList(0);
    list->Clear();
    // Even with nothing to free, the full BeginEdit, Clear, EndEdit bracket is reported.
    EXPECT_EQ(log, (Log{"BeginEdit@0", "Clear@0", "EndEdit@0"}));
}

TEST_F(ObjectListTest, ClearFreesInIndexOrderInsideTheBracket)
{
    auto list = makeList(3);
    list->Clear();
    // Each object is freed while Count still reads 3, and its slot is nulled only after its own
    // free. Clear@0 follows the last free, and the storage is released, leaving Capacity 0.
    EXPECT_EQ(log, (Log{"BeginEdit@3", "free o0 count=3 entries=self,obj,obj,", "free o1 count=3 entries=nil,self,obj,",
                        "free o2 count=3 entries=nil,nil,self,", "Clear@0", "EndEdit@0"}));
    EXPECT_EQ(list->Capacity(), 0);
}

TEST_F(ObjectListTest, DestructionFreesEverythingFirstThenReportsTheClear)
{
    auto list = makeList(3);
    list.reset();
    // Unlike Clear, destruction frees everything before BeginEdit, so the bracket reports count 0
    // throughout.
    EXPECT_EQ(log, (Log{"free o0 count=3 entries=self,obj,obj,", "free o1 count=3 entries=nil,self,obj,",
                        "free o2 count=3 entries=nil,nil,self,", "BeginEdit@0", "Clear@0", "EndEdit@0"}));
}

TEST_F(ObjectListTest, AnUnsetEventReportsNothing)
{
    auto list = makeList(3);
    list->onListEvent = nullptr;
    list->BeginEdit();
    list->AddObject(new Tracked(log, "n"));
    list->InsertObject(0, new Tracked(log, "m"));
    list->Exchange(0, 1);
    list->Move(0, 1);
    list->Sort([](void*, void*) { return 0; });
    list->RemoveObject(static_cast<TObject*>(list->Get(0)));
    list->Clear();
    list->EndEdit();
    list.reset();
    // With no event, only frees are logged: 3 + n + m = 5 objects. RemoveObject frees one and
    // Clear frees four, so each is freed exactly once and reset adds nothing.
    for (const std::string& entry : log)
        EXPECT_EQ(entry.rfind("free ", 0), 0u) << entry;
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(ObjectListTest, DeleteLeavesTheObjectToTheCaller)
{
    auto list = makeList(1);
    auto* object = static_cast<TObject*>(list->Get(0));
    // Delete only drops the slot and reports Delete@0; the object lives on until the caller
    // deletes it, and then sees an empty list.
    list->Delete(0);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(log, (Log{"Delete@0"}));
    delete object;
    EXPECT_EQ(log, (Log{"Delete@0", "free o0 count=0 entries="}));
}

TEST_F(ObjectListTest, RemoveObjectFreesAnAbsentObjectAndReportsADelete)
{
    auto list = makeList(2);
    // An object that is not in the list is still freed and a Delete is still reported, with the
    // count unchanged at 2, while the return value is -1.
    EXPECT_EQ(list->RemoveObject(new Tracked(log, "stranger")), -1);
    EXPECT_EQ(log, (Log{"free stranger", "Delete@2"}));
    EXPECT_EQ(list->Count(), 2);
}

TEST_F(ObjectListTest, RemoveObjectOfNilDropsTheFirstNilEntry)
{
    auto list = makeList(2);
    // Insert and Add report no event, unlike InsertObject and AddObject, which leaves the list as
    // o0, nil, o1, nil. Removing nil takes index 1 and leaves o0, o1, nil.
    list->Insert(1, nullptr);
    list->Add(nullptr);
    EXPECT_EQ(list->RemoveObject(nullptr), 1);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Get(2), nullptr);
    EXPECT_EQ(log, (Log{"Delete@3"}));
}

TEST_F(ObjectListTest, MoveToTheSameIndexTestsNothingAndStillReports)
{
    auto list = makeList(1);
    // Move(2,2) on a one-item list raises no bound error when both indexes are equal, yet it still
    // reports Move@1.
    EXPECT_NO_THROW(list->Move(2, 2));
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(log, (Log{"Move@1"}));
}

TEST_F(ObjectListTest, BadIndexesRaiseTheIndexErrorAndReportNothing)
{
    struct Case {
        const char* name;
        std::function<void(TObjectList&)> op;
        const char* message;
    };
    Log spare;
    // The message names the first index found out of range, for example 3 for Exchange(0,3) and 4
    // for Move(4,1). InsertObject accepts index Count (3) but not 4.
    const std::vector<Case> cases = {
        {"Delete(5)", [](TObjectList& l) { l.Delete(5); }, "List index out of bounds (5)"},
        {"Delete(-1)", [](TObjectList& l) { l.Delete(-1); }, "List index out of bounds (-1)"},
        {"Exchange(0,3)", [](TObjectList& l) { l.Exchange(0, 3); }, "List index out of bounds (3)"},
        {"Exchange(3,0)", [](TObjectList& l) { l.Exchange(3, 0); }, "List index out of bounds (3)"},
        {"Move(0,3)", [](TObjectList& l) { l.Move(0, 3); }, "List index out of bounds (3)"},
        {"Move(4,1)", [](TObjectList& l) { l.Move(4, 1); }, "List index out of bounds (4)"},
        {"InsertObject(4)", [](TObjectList& l) { l.InsertObject(4, nullptr); }, "List index out of bounds (4)"},
        {"Get(3)", [](TObjectList& l) { l.Get(3); }, "List index out of bounds (3)"},
        {"Put(-2)", [](TObjectList& l) { l.Put(-2, nullptr); }, "List index out of bounds (-2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto list = makeList(3);
        // The pointers are snapshotted before the call and compared afterwards to show that a
        // failing call leaves every slot as it was.
        std::vector<void*> before;
        for (int32_t i = 0; i < list->Count(); ++i)
            before.push_back(list->Get(i));
        try {
            c.op(*list);
            ADD_FAILURE() << "no error";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(log.empty());
        std::vector<void*> after;
        for (int32_t i = 0; i < list->Count(); ++i)
            after.push_back(list->Get(i));
        EXPECT_EQ(after, before);
        list->onListEvent = nullptr;
    }
}

TEST_F(ObjectListTest, AssignSharesTheObjectsAndFreesNoneOfTheDropped)
{
    auto source = makeList(2);
    source->onListEvent = nullptr;
    Log targetLog;
    // The target reports into the fixture's log through recorder, while targetLog only collects
    // frees of the d objects.
    TObjectList target(recorder());
    // The unique_ptrs own d0 to d4, so they are freed once at scope end, because Assign frees none
    // of them.
    std::vector<std::unique_ptr<Tracked>> dropped;
    for (int i = 0; i < 5; ++i) {
        dropped.push_back(std::make_unique<Tracked>(targetLog, numbered("d", i)));
        target.Add(dropped.back().get());
    }
    target.Assign(source.get());
    // Replacing five entries with two is reported as a single Assign, with no Clear or Add events.
    EXPECT_EQ(log, (Log{"Assign@2"}));
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Get(0), source->Get(0));
    EXPECT_EQ(target.Get(1), source->Get(1));
    EXPECT_TRUE(targetLog.empty());
    // Only one list may still hold a shared object when either frees it.
    target.onListEvent = nullptr;
    // Delete drops the shared pointers from target without freeing them, so source.reset frees
    // each object once, seen with source's count of 2.
    target.Delete(1);
    target.Delete(0);
    source.reset();
    EXPECT_EQ(log, (Log{"Assign@2", "free o0 count=2 entries=self,obj,", "free o1 count=2 entries=nil,self,"}));
}

TEST_F(ObjectListTest, AssignOfNilRaisesAndChangesNothing)
{
    auto list = makeList(2);
    // A nil source throws before any step or event.
    EXPECT_THROW(list->Assign(nullptr), EConvertError);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(log.empty());
}

// Freeing a large list at once gives the freed memory back to the system,
// once; freeing a smaller one does not.
TEST(ObjectListMemoryTest, FreeingALargeListGivesItsMemoryBackOnce)
{
    int givenBack = 0;
    // The counter is zeroed only after filling, so it counts just the give-back caused by the
    // free. The hook is removed at the end so later tests do not call into this frame.
    SetFreedMemoryGivenBackHook([&] { ++givenBack; });
    struct Case {
        const char* how;
        int32_t objects;
        std::function<void(std::unique_ptr<TObjectList>&)> free;
        int expected;
    };
    // kLargeList is the threshold: exactly that many objects trigger one give-back, and one fewer
    // triggers none, for both Clear and destruction.
    const Case cases[] = {
        {"Clear, large", TObjectList::kLargeList, [](auto& list) { list->Clear(); }, 1},
        {"Clear, one fewer", TObjectList::kLargeList - 1, [](auto& list) { list->Clear(); }, 0},
        {"destroyed, large", TObjectList::kLargeList, [](auto& list) { list.reset(); }, 1},
        {"destroyed, one fewer", TObjectList::kLargeList - 1, [](auto& list) { list.reset(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto list = std::make_unique<TObjectList>(TListEvent());
        for (int32_t i = 0; i < c.objects; ++i)
            list->AddObject(new TObject());
        givenBack = 0;
        c.free(list);
        EXPECT_EQ(givenBack, c.expected);
    }
    SetFreedMemoryGivenBackHook(nullptr);
}

// Freeing a large list of a view's rows gives the chunks their items,
// lists and cells took back to the heap; the pools then hold no more than
// before the rows were added, but the chunks blocks are carved from.
TEST(ObjectListMemoryTest, FreeingALargeListOfRowsGivesTheChunksOfTheirPoolsBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build keeps its chunks for the run";
#endif
    struct Case {
        const char* how;
        std::function<void(TTreeListView&)> free;
    };
    const Case cases[] = {
        {"Clear", [](TTreeListView& view) { view.Items()->Clear(); }},
        {"freed later", [](TTreeListView& view) {
             view.Items()->ClearFreeingLater();
             // ClearFreeingLater returns before the rows are freed, so the chunk counts are only
             // checked once no piece is pending.
             EXPECT_TRUE(WaitUntil([] { return !TDetachedItems::Pending(); }, "the rows freed"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Baselines are read before filling, because other tests may leave chunks in the shared
        // pools.
        TTreeListView view(nullptr);
        const size_t items = TTreeListItem::PooledChunks();
        const size_t cells = TTreeListRecordItem::PooledChunks();
        view.BeginUpdate();
        for (int32_t i = 0; i < TObjectList::kLargeList; ++i)
            view.Items()->Add(QStringLiteral("row"))->SetRecordItemsText(2, QStringLiteral("cell"));
        view.EndUpdate();
        // A full kLargeList fill must grow the pools by at least 90 item chunks and 270 cell
        // chunks, so the later drop back to within one chunk of the baseline shows real give-back;
        // the one spare is the chunk blocks are carved from.
        EXPECT_GE(TTreeListItem::PooledChunks(), items + 90);
        EXPECT_GE(TTreeListRecordItem::PooledChunks(), cells + 270);
        c.free(view);
        EXPECT_LE(TTreeListItem::PooledChunks(), items + 1);
        EXPECT_LE(TTreeListRecordItem::PooledChunks(), cells + 1);
    }
}

} // namespace
