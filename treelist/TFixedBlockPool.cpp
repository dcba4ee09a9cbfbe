#include "treelist/TFixedBlockPool.h"

#include "platform/rtl/MappedMemory.h"
#include "platform/rtl/PrefaultPages.h"

#include <algorithm>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

// At the start of each chunk, before its blocks.
struct TFixedBlockPool::TChunk {
    void* FreeList = nullptr;
    // Blocks handed out at least once, from the first on.
    uint32_t Carved = 0;
    uint32_t InUse = 0;
    TChunk* Prev = nullptr;
    TChunk* Next = nullptr;
    // The list it is on; nil for none.
    TChunkList* On = nullptr;
    // Its place among the pool's chunks.
    size_t Index = 0;
};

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

TFixedBlockPool::TGivingBackHook& givingBackHook()
{
    static TFixedBlockPool::TGivingBackHook hook;
    return hook;
}

size_t powerOfTwoAtLeast(size_t n)
{
    size_t p = 4096;
    while (p < n)
        p *= 2;
    return p;
}

} // namespace

void TFixedBlockPool::TChunkList::Add(TChunk* Chunk)
{
    Chunk->Prev = nullptr;
    Chunk->Next = First;
    if (First)
        First->Prev = Chunk;
    First = Chunk;
    Chunk->On = this;
    ++Count;
}

void TFixedBlockPool::TChunkList::Remove(TChunk* Chunk)
{
    if (Chunk->Prev)
        Chunk->Prev->Next = Chunk->Next;
    else
        First = Chunk->Next;
    if (Chunk->Next)
        Chunk->Next->Prev = Chunk->Prev;
    Chunk->Prev = nullptr;
    Chunk->Next = nullptr;
    Chunk->On = nullptr;
    --Count;
}

TFixedBlockPool::TFixedBlockPool(size_t blockSize)
    : FBlockSize(std::max(blockSize, sizeof(void*)))
    , FChunkBytes(powerOfTwoAtLeast(FBlockSize * blocksPerChunk))
    , FHeaderPlaces((sizeof(TChunk) + FBlockSize - 1) / FBlockSize)
    , FCarvedPerChunk(blocksPerChunk - FHeaderPlaces)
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
    for (TChunk* chunk : FChunks) {
        (void)chunk;
#if defined(__SANITIZE_ADDRESS__)
        __lsan_unregister_root_region(chunk, FChunkBytes);
#endif
    }
    for (char* run : FRuns) {
        // Memory mapped later at the same place starts unpoisoned.
        unpoison(run, FChunkBytes * chunksPerRun);
        UnmapRegion(run, FChunkBytes * chunksPerRun);
    }
}

TFixedBlockPool::TChunk* TFixedBlockPool::chunkOf(void* block) const
{
    return reinterpret_cast<TChunk*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(FChunkBytes - 1));
}

char* TFixedBlockPool::blockAt(TChunk* Chunk, size_t Index) const
{
    return reinterpret_cast<char*>(Chunk) + (FHeaderPlaces + Index) * FBlockSize;
}

TFixedBlockPool::TChunk* TFixedBlockPool::takeChunk()
{
    if (FSpare.empty()) {
        void* region = MapAlignedRegion(FChunkBytes * chunksPerRun, FChunkBytes);
        if (!region)
            return nullptr;
        try {
            FRuns.push_back(static_cast<char*>(region));
            FSpare.reserve(FSpare.size() + chunksPerRun);
        } catch (...) {
            if (!FRuns.empty() && FRuns.back() == region)
                FRuns.pop_back();
            UnmapRegion(region, FChunkBytes * chunksPerRun);
            throw;
        }
        // Taken from the lowest address on.
        for (size_t i = chunksPerRun; i-- > 0;)
            FSpare.push_back(static_cast<char*>(region) + i * FChunkBytes);
    }
    // Its place first: nothing can fail once it is in use.
    FChunks.push_back(nullptr);
    auto* chunk = new (FSpare.back()) TChunk;
    FSpare.pop_back();
    chunk->Index = FChunks.size() - 1;
    FChunks.back() = chunk;
#if defined(__SANITIZE_ADDRESS__)
    // The objects in it hold the only pointers to memory of the heap.
    __lsan_register_root_region(chunk, FChunkBytes);
#endif
    // Every block of the chunk is written soon, one after the other: its
    // pages are asked for at once rather than faulted in one by one.
    PrefaultPages(chunk, FBlockSize * blocksPerChunk);
    // Not yet handed out: nothing may touch it.
    poison(blockAt(chunk, 0), FBlockSize * FCarvedPerChunk);
    return chunk;
}

void TFixedBlockPool::discardChunks(TChunk* const* Chunks, size_t Count)
{
    for (size_t i = 0; i < Count;) {
        size_t n = 1;
        while (i + n < Count &&
               reinterpret_cast<char*>(Chunks[i + n]) == reinterpret_cast<char*>(Chunks[i]) + n * FChunkBytes)
            ++n;
        unpoison(Chunks[i], n * FChunkBytes);
        DiscardPages(Chunks[i], n * FChunkBytes);
        i += n;
    }
}

TFixedBlockPool::TChunk* TFixedBlockPool::chunkWithRoom()
{
    // Chunks in part in use first: those with none in use may then be
    // given back.
    TChunk* chunk = FPartial.First ? FPartial.First : FUnused.First;
    if (chunk)
        chunk->On->Remove(chunk);
    else if (!(chunk = takeChunk()))
        throw std::bad_alloc();
    // The one left is full: it joins a list when a block of it is freed.
    FCurrent = chunk;
    return chunk;
}

void* TFixedBlockPool::Allocate()
{
    const TPoolLock held(FBusy);
#if defined(__SANITIZE_ADDRESS__)
    // A block waiting there is still counted in use in its chunk.
    if (FQuarantine.size() > quarantineBlocks) {
        void* block = FQuarantine.front();
        FQuarantine.pop_front();
        unpoison(block, FBlockSize);
        return block;
    }
#endif
    TChunk* chunk = FCurrent;
    if (!chunk || (!chunk->FreeList && chunk->Carved == FCarvedPerChunk))
        chunk = chunkWithRoom();
    void* block;
    if (chunk->FreeList) {
        block = chunk->FreeList;
        unpoison(block, FBlockSize);
        chunk->FreeList = *static_cast<void**>(block);
    } else {
        block = blockAt(chunk, chunk->Carved++);
        unpoison(block, FBlockSize);
    }
    ++chunk->InUse;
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
    releaseToChunk(block);
#endif
}

void TFixedBlockPool::releaseToChunk(void* block)
{
    TChunk* chunk = chunkOf(block);
    *static_cast<void**>(block) = chunk->FreeList;
    chunk->FreeList = block;
    --chunk->InUse;
    if (chunk == FCurrent)
        return;
    if (chunk->InUse == 0) {
        if (chunk->On)
            chunk->On->Remove(chunk);
        FUnused.Add(chunk);
    } else if (!chunk->On) {
        FPartial.Add(chunk);
    }
}

size_t TFixedBlockPool::GiveBackUnusedChunks(size_t AtMost)
{
    std::vector<TChunk*> going;
    {
        const TPoolLock held(FBusy);
        const size_t count = std::min(AtMost, FUnused.Count);
        if (count == 0)
            return 0;
        // Room for them, made while nothing is lost if it fails.
        going.reserve(count);
        if (FSpare.capacity() - FSpare.size() < count)
            FSpare.reserve(std::max(2 * FSpare.capacity(), FSpare.size() + count));
        while (going.size() < count) {
            TChunk* chunk = FUnused.First;
            FUnused.Remove(chunk);
            TChunk* last = FChunks.back();
            FChunks[chunk->Index] = last;
            last->Index = chunk->Index;
            FChunks.pop_back();
            going.push_back(chunk);
        }
    }
    // Out of every list: no block can be taken from them any longer. Side
    // by side, neighbours go back in one call.
    std::sort(going.begin(), going.end());
    for (TChunk* chunk : going) {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_unregister_root_region(chunk, FChunkBytes);
#endif
        if (givingBackHook())
            givingBackHook()(*this, chunk, FChunkBytes);
    }
    discardChunks(going.data(), going.size());
    const TPoolLock held(FBusy);
    for (TChunk* chunk : going)
        FSpare.push_back(reinterpret_cast<char*>(chunk));
    return going.size();
}

size_t TFixedBlockPool::GiveBackUnusedChunksOfEveryPool(size_t AtMost)
{
    const std::lock_guard<std::mutex> held(poolsLock());
    size_t given = 0;
    for (TFixedBlockPool* pool : pools()) {
        if (given == AtMost)
            break;
        given += pool->GiveBackUnusedChunks(AtMost - given);
    }
    return given;
}

size_t TFixedBlockPool::HeldChunks() const
{
    const TPoolLock held(FBusy);
    return FChunks.size();
}

void TFixedBlockPool::SetGivingBackHook(TGivingBackHook Hook)
{
    givingBackHook() = std::move(Hook);
}
