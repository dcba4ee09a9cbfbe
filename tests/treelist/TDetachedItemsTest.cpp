// Emptying a view's list at once and freeing its items afterwards, a piece
// at a time between messages: the view forgets them at once, and neither
// freeing the view nor filling it again meanwhile touches them.

#include "TestView.h"

#include "platform/rtl/FreedMemory.h"
#include "platform/wcl/QueuedCall.h"
#include "support/BoundedWait.h"
#include "treelist/TDetachedItems.h"
#include "treelist/TFixedBlockPool.h"
#include "treelist/TTreeListRecordItem.h"

#include <string>
#include <vector>

namespace {

// Counts the pieces freed while it lives; each piece runs Act first.
class TPieces {
public:
    explicit TPieces(std::function<void(int)> Act = {})
    {
        SetDetachedItemsPieceHook([this, Act] {
            ++Count;
            if (Act)
                Act(Count);
        });
    }
    ~TPieces() { SetDetachedItemsPieceHook(nullptr); }
    TPieces(const TPieces&) = delete;
    TPieces& operator=(const TPieces&) = delete;

    int Count = 0;
};

bool FreedAll()
{
    return WaitUntil([] { return !TDetachedItems::Pending(); }, "the items taken out freed");
}

using DetachedItemsTest = ViewTest;

TEST_F(DetachedItemsTest, TheListIsEmptyAtOnceAndTheViewForgetsEveryItemItsRowsAreFreedLater)
{
    // Every cell shares this text: it is held alone again once every item
    // is freed.
    QString probe = QStringLiteral("probe");
    probe.detach();
    add("c");
    TTreeListItem* a = add("a");
    TTreeListItem* b = add("b");
    TTreeListItem* child = add(b, "b1");
    for (TTreeListItem* item : {a, b, child})
        item->SetRecordItemsText(1, probe);
    view->SetSelected(b);
    a->SetSelected(true);
    view->F_BaseSelect = child;
    view->F_ClickedItem = a;
    view->f_searchMarkItem = child;
    view->f_searchMarkVisible = true;
    ASSERT_EQ(view->selCount(), 2);

    std::vector<std::string> seen;
    view->onDoSelect = [&](TTreeListItem* item) {
        seen.push_back(std::string(item ? "select" : "select nil") + " with " + std::to_string(items()->Count()) +
                       " rows");
    };
    std::vector<std::string> events;
    TListEvent inner = items()->onListEvent;
    items()->onListEvent = [&](TObjectList* list, TListEventTyp typ) {
        static const char* names[] = {"BeginEdit", "EndEdit", "Add",  "Insert", "Clear",
                                      "Delete",    "Exchange", "Move", "Sort",   "Assign"};
        events.push_back(names[typ] + std::string("@") + std::to_string(list->Count()));
        inner(list, typ);
    };
    items()->ClearFreeingLater();
    items()->onListEvent = inner;
    view->onDoSelect = nullptr;

    EXPECT_EQ(events, (std::vector<std::string>{"BeginEdit@3", "Clear@0", "EndEdit@0"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"select nil with 0 rows"}));
    EXPECT_EQ(items()->Count(), 0);
    EXPECT_EQ(view->focused(), nullptr);
    EXPECT_EQ(view->selCount(), 0);
    EXPECT_EQ(view->F_BaseSelect, nullptr);
    EXPECT_EQ(view->F_ClickedItem, nullptr);
    EXPECT_EQ(view->f_searchMarkItem, nullptr);
    EXPECT_FALSE(view->f_searchMarkVisible);
    EXPECT_EQ(view->GetItemAtPos(view->F_TreeSectionPos.Bottom + 1), nullptr);

    EXPECT_TRUE(TDetachedItems::Pending());
    EXPECT_FALSE(probe.isDetached()) << "freed before the messages";
    ASSERT_TRUE(FreedAll());
    EXPECT_TRUE(probe.isDetached()) << "an item or a cell left unfreed";
}

// Each piece frees a fixed number of items, children included, and the
// messages queued during a piece are handled before the next one.
TEST_F(DetachedItemsTest, ItemsAreFreedAPieceAtATimeWithTheMessagesHandledBetween)
{
    QString probe = QStringLiteral("probe");
    probe.detach();
    view->BeginUpdate();
    for (size_t i = 0; i < TDetachedItems::kPiece; ++i)
        add("row")->SetRecordItemsText(1, probe);
    TTreeListItem* parent = add("parent");
    for (size_t i = 0; i < TDetachedItems::kPiece; ++i)
        parent->SubItems()->Add(QStringLiteral("child"))->SetRecordItemsText(1, probe);
    view->EndUpdate();

    std::vector<int> handledAfter;
    std::vector<bool> probeShared;
    TPieces pieces([&](int piece) {
        probeShared.push_back(!probe.isDetached());
        QueueCall([&, piece] { handledAfter.push_back(piece); });
    });
    items()->ClearFreeingLater();
    EXPECT_EQ(pieces.Count, 0) << "nothing freed before the messages";
    ASSERT_TRUE(FreedAll());

    // kPiece rows, then the parent and kPiece - 1 children, then the last.
    EXPECT_EQ(pieces.Count, 3);
    EXPECT_EQ(probeShared, (std::vector<bool>{true, true, false}));
    ASSERT_TRUE(WaitUntil([&] { return handledAfter.size() == 3; }, "the calls queued at each piece"));
    EXPECT_EQ(handledAfter, (std::vector<int>{1, 2, 3})) << "a piece ran before the messages queued ahead of it";
}

// While the items wait, their view may be freed, filled again or emptied
// again: they are freed all the same, touching no view, and the view's
// new rows stay as they are.
TEST_F(DetachedItemsTest, TheViewFreedRefilledOrClearedAgainWhileItsItemsWaitLeavesThemAlone)
{
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<TestView>&)> meanwhile;
        QStringList rowsAfter;
    };
    const Case cases[] = {
        {"the view freed", [](std::unique_ptr<TestView>& v) { v.reset(); }, {}},
        {"filled again",
         [](std::unique_ptr<TestView>& v) {
             v->Items()->Add(QStringLiteral("new"));
             v->SetSelected(v->Items()->Add(QStringLiteral("newer")));
         },
         {"new", "newer"}},
        {"emptied again",
         [](std::unique_ptr<TestView>& v) {
             v->Items()->Add(QStringLiteral("new"));
             v->Items()->ClearFreeingLater();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = std::make_unique<TestView>(nullptr);
        QString probe = QStringLiteral("probe");
        probe.detach();
        view->BeginUpdate();
        for (size_t i = 0; i < 2 * TDetachedItems::kPiece; ++i) {
            TTreeListItem* row = add("old");
            row->SetRecordItemsText(1, probe);
            if (i % 512 == 0)
                row->SubItems()->Add(QStringLiteral("old child"))->SetRecordItemsText(1, probe);
        }
        view->EndUpdate();
        view->SetSelected(items()->Items(7));

        bool acted = false;
        TPieces pieces([&](int) {
            if (!acted) {
                acted = true;
                c.meanwhile(view);
            }
        });
        items()->ClearFreeingLater();
        ASSERT_TRUE(FreedAll());
        EXPECT_TRUE(acted);
        EXPECT_TRUE(probe.isDetached()) << "an item or a cell left unfreed";
        if (!view)
            continue;
        QStringList rows;
        for (int32_t i = 0; i < items()->Count(); ++i)
            rows << items()->Items(i)->Text();
        EXPECT_EQ(rows, c.rowsAfter);
        EXPECT_EQ(view->selCount(), c.rowsAfter.isEmpty() ? 0 : 1);
        EXPECT_EQ(view->focused() ? view->focused()->Text() : QString(), c.rowsAfter.isEmpty() ? QString() : "newer");
    }
}

// Once a large list's items are freed, the chunks of the block pools they
// took go back a few at a time, messages handled between, and the heap's
// free pages last; the pools then hold about what they held before.
TEST_F(DetachedItemsTest, TheMemoryOfALargeListGoesBackAPieceAtATimeAfterItsItems)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build keeps its chunks for the run";
#endif
    const size_t itemChunks = TTreeListItem::PooledChunks();
    const size_t cells = TTreeListRecordItem::PooledChunks();
    view->BeginUpdate();
    for (int32_t i = 0; i < TObjectList::kLargeList; ++i)
        add("row")->SetRecordItemsText(2, QStringLiteral("cell"));
    view->EndUpdate();
    ASSERT_GE(TTreeListRecordItem::PooledChunks(), cells + 270);

    // Per piece: chunks given back, whether the heap gave its pages back,
    // and whether the call queued at the piece before ran first.
    struct TPiece {
        size_t Chunks = 0;
        bool Heap = false;
        bool MessagesBefore = true;
    };
    std::vector<TPiece> seen(1);
    TFixedBlockPool::SetGivingBackHook([&](TFixedBlockPool&, const void*, size_t) { ++seen.back().Chunks; });
    SetFreedMemoryGivenBackHook([&] { seen.back().Heap = true; });
    bool queuedRan = true;
    TPieces pieces([&](int) {
        seen.back().MessagesBefore = queuedRan;
        seen.emplace_back();
        queuedRan = false;
        QueueCall([&] { queuedRan = true; });
    });
    items()->ClearFreeingLater();
    const bool freed = FreedAll();
    TFixedBlockPool::SetGivingBackHook(nullptr);
    SetFreedMemoryGivenBackHook(nullptr);
    ASSERT_TRUE(freed);
    seen.pop_back();

    // The items' pieces first, giving nothing back.
    const size_t itemPieces = (size_t(TObjectList::kLargeList) + TDetachedItems::kPiece - 1) / TDetachedItems::kPiece;
    ASSERT_GT(seen.size(), itemPieces + 2);
    size_t chunks = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_TRUE(seen[i].MessagesBefore);
        EXPECT_LE(seen[i].Chunks, TDetachedItems::kChunksPerPiece);
        EXPECT_EQ(seen[i].Heap, i + 1 == seen.size());
        if (i < itemPieces) {
            EXPECT_EQ(seen[i].Chunks, 0u);
        }
        chunks += seen[i].Chunks;
    }
    EXPECT_GE(chunks, 270u);
    EXPECT_LE(TTreeListItem::PooledChunks(), itemChunks + 1);
    EXPECT_LE(TTreeListRecordItem::PooledChunks(), cells + 1);
}

} // namespace
