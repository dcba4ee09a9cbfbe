#include "treelist/TFixedBlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr size_t blocksPerChunk = 1024;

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

} // namespace

TFixedBlockPool::TFixedBlockPool(size_t blockSize) : FBlockSize(std::max(blockSize, sizeof(void*))) {}

TFixedBlockPool::~TFixedBlockPool()
{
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
