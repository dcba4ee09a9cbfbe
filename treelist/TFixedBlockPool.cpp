#include "treelist/TFixedBlockPool.h"

#include "platform/rtl/PrefaultPages.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

void poison(void* block, size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    __asan_poison_memory_region(block, size);
#else
    (void)block;
    (void)size;
#endif
}

void unpoison(void* block, size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(block, size);
#else
    (void)block;
    (void)size;
#endif
}

// Holds a pool's flag while it lives.
class TPoolLock {
public:
    explicit TPoolLock(std::atomic_flag& Busy) : FBusy(Busy)
    {
        while (FBusy.test_and_set(std::memory_order_acquire))
            while (FBusy.test(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    ~TPoolLock() { FBusy.clear(std::memory_order_release); }
    TPoolLock(const TPoolLock&) = delete;
    TPoolLock& operator=(const TPoolLock&) = delete;

private:
    std::atomic_flag& FBusy;
};

// Every pool alive, for GiveBackUnusedChunksOfEveryPool.
std::mutex& poolsLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<TFixedBlockPool*>& pools()
{
    static std::vector<TFixedBlockPool*> list;
    return list;
}

} // namespace

TFixedBlockPool::TFixedBlockPool(size_t blockSize) : FBlockSize(std::max(blockSize, sizeof(void*)))
{
    const std::lock_guard<std::mutex> held(poolsLock());
    pools().push_back(this);
}

TFixedBlockPool::~TFixedBlockPool()
{
    {
        const std::lock_guard<std::mutex> held(poolsLock());
        pools().erase(std::find(pools().begin(), pools().end(), this));
    }
    for (char* chunk : FChunks) {
        unpoison(chunk, FBlockSize * blocksPerChunk);
        std::free(chunk);
    }
}

void* TFixedBlockPool::Allocate()
{
    const TPoolLock held(FBusy);
#if defined(__SANITIZE_ADDRESS__)
    if (FQuarantine.size() > quarantineBlocks) {
        void* block = FQuarantine.front();
        FQuarantine.pop_front();
        unpoison(block, FBlockSize);
        return block;
    }
#else
    if (FFreeList) {
        void* block = FFreeList;
        FFreeList = *static_cast<void**>(block);
        return block;
    }
#endif
    return carve();
}

void* TFixedBlockPool::carve()
{
    if (FLeftInChunk == 0) {
        char* chunk = static_cast<char*>(std::malloc(FBlockSize * blocksPerChunk));
        if (!chunk)
            throw std::bad_alloc();
        try {
            FChunks.push_back(chunk);
        } catch (...) {
            std::free(chunk);
            throw;
        }
        // Every block of the chunk is written soon, one after the other:
        // its pages are asked for at once rather than faulted in one by one.
        PrefaultPages(chunk, FBlockSize * blocksPerChunk);
        FNext = chunk;
        FLeftInChunk = blocksPerChunk;
        // Not yet handed out: nothing may touch it.
        poison(FNext, FBlockSize * blocksPerChunk);
    }
    void* block = FNext;
    FNext += FBlockSize;
    --FLeftInChunk;
    unpoison(block, FBlockSize);
    return block;
}

void TFixedBlockPool::Release(void* block)
{
    if (!block)
        return;
    const TPoolLock held(FBusy);
#if defined(__SANITIZE_ADDRESS__)
    poison(block, FBlockSize);
    FQuarantine.push_back(block);
#else
    *static_cast<void**>(block) = FFreeList;
    FFreeList = block;
#endif
}

size_t TFixedBlockPool::GiveBackUnusedChunks()
{
#if defined(__SANITIZE_ADDRESS__)
    return 0;
#else
    const TPoolLock held(FBusy);
    if (FChunks.size() < 2)
        return 0;
    // The free blocks of each chunk, found by address among the chunks in
    // address order.
    std::vector<char*> chunks = FChunks;
    std::sort(chunks.begin(), chunks.end());
    // Blocks freed one after the other mostly lie in one chunk: the last
    // chunk found is tried first.
    const size_t chunkBytes = FBlockSize * blocksPerChunk;
    size_t last = 0;
    const auto chunkOf = [&](void* block) {
        const char* at = static_cast<char*>(block);
        if (at < chunks[last] || at >= chunks[last] + chunkBytes)
            last = size_t(std::upper_bound(chunks.begin(), chunks.end(), at) - chunks.begin()) - 1;
        return last;
    };
    std::vector<size_t> freeBlocks(chunks.size(), 0);
    for (void* block = FFreeList; block; block = *static_cast<void**>(block))
        ++freeBlocks[chunkOf(block)];
    // The chunk being carved holds blocks not handed out yet.
    const char* carving = FChunks.back();
    std::vector<char> unused(chunks.size(), 0);
    size_t count = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        unused[i] = freeBlocks[i] == blocksPerChunk && chunks[i] != carving;
        count += size_t(unused[i]);
    }
    if (count == 0)
        return 0;
    // The free list keeps its order without the blocks of those chunks.
    void** link = &FFreeList;
    for (void* block = FFreeList; block; block = *static_cast<void**>(block)) {
        if (unused[chunkOf(block)])
            continue;
        *link = block;
        link = static_cast<void**>(block);
    }
    *link = nullptr;
    std::vector<char*> kept;
    kept.reserve(FChunks.size() - count);
    for (char* chunk : FChunks) {
        const size_t i = size_t(std::lower_bound(chunks.begin(), chunks.end(), chunk) - chunks.begin());
        if (unused[i])
            std::free(chunk);
        else
            kept.push_back(chunk);
    }
    FChunks = std::move(kept);
    return count;
#endif
}

void TFixedBlockPool::GiveBackUnusedChunksOfEveryPool()
{
    const std::lock_guard<std::mutex> held(poolsLock());
    for (TFixedBlockPool* pool : pools())
        pool->GiveBackUnusedChunks();
}

size_t TFixedBlockPool::HeldChunks() const
{
    const TPoolLock held(FBusy);
    return FChunks.size();
}
