#include "treelist/TDetachedItems.h"

#include "platform/rtl/FreedMemory.h"
#include "platform/wcl/QueuedCall.h"
#include "treelist/TFixedBlockPool.h"
#include "treelist/TObjectList.h"
#include "treelist/TTreeListItem.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <utility>

namespace {

// What waits to be freed: lists of entries, the first one freed from its
// entry Next on.
struct TWaiting {
    std::deque<std::vector<void*>> Lists;
    size_t Next = 0;
    // Items freed since the queue was last empty.
    size_t Freed = 0;
    // A large list's items are freed: its memory goes back next.
    bool GivingBack = false;
    bool Queued = false;
    std::function<void()> PieceHook;

    // Whatever is left when the program ends goes with it.
    ~TWaiting()
    {
        PieceHook = nullptr;
        TDetachedItems::FreeAll();
    }
};

TWaiting& waiting()
{
    static TWaiting state;
    return state;
}

} // namespace

bool TDetachedItems::freeNext()
{
    TWaiting& w = waiting();
    while (!w.Lists.empty() && w.Next == w.Lists.front().size()) {
        w.Lists.pop_front();
        w.Next = 0;
    }
    if (w.Lists.empty())
        return false;
    void* entry = w.Lists.front()[w.Next++];
    if (!entry)
        return true;
    auto* item = static_cast<TTreeListItem*>(static_cast<TObject*>(entry));
    std::vector<void*> children = item->leaveView();
    if (!children.empty())
        w.Lists.push_back(std::move(children));
    delete item;
    ++w.Freed;
    return true;
}

void TDetachedItems::Adopt(std::vector<void*> Items)
{
    if (Items.empty())
        return;
    TWaiting& w = waiting();
    w.Lists.push_back(std::move(Items));
    if (w.Queued)
        return;
    w.Queued = QueueCall([] { freePiece(); });
    // Nothing handles messages: nothing may wait for them either.
    if (!w.Queued) {
        FreeAll();
        TObjectList::GiveBackWhenLarge(int32_t(std::min<size_t>(w.Freed, INT32_MAX)));
        w.Freed = 0;
    }
}

bool TDetachedItems::Pending()
{
    // Lists are queued only when they hold entries.
    const TWaiting& w = waiting();
    return w.GivingBack || w.Lists.size() > 1 || (!w.Lists.empty() && w.Next < w.Lists.front().size());
}

void TDetachedItems::FreeAll()
{
    while (freeNext()) {
    }
}

void TDetachedItems::freePiece()
{
    TWaiting& w = waiting();
    w.Queued = false;
    size_t freed = 0;
    while (freed < kPiece && freeNext())
        ++freed;
    if (freed == 0 && w.GivingBack) {
        // Items freed meanwhile came first; their chunks may go too. The
        // heap's free pages go last, at once: the system takes them back
        // without the heap looking at the pools' chunks, which left by now.
        if (TFixedBlockPool::GiveBackUnusedChunksOfEveryPool(kChunksPerPiece) < kChunksPerPiece) {
            GiveFreedMemoryBack();
            w.GivingBack = false;
        }
    } else if (!Pending() && w.Freed >= size_t(TObjectList::kLargeList)) {
        w.GivingBack = true;
    }
    if (!Pending())
        w.Freed = 0;
    if (w.PieceHook)
        w.PieceHook();
    if (Pending() && !w.Queued)
        w.Queued = QueueCall([] { freePiece(); });
}

void SetDetachedItemsPieceHook(std::function<void()> Hook)
{
    waiting().PieceHook = std::move(Hook);
}
