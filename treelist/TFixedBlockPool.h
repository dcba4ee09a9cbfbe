#pragma once
// Blocks of one size carved from large chunks, for the control's many small
// objects (an item, its two lists and one cell per column): filling a list
// of a hundred thousand rows then costs a few hundred allocations instead
// of more than a million. Freed blocks are reused; a chunk stays until none
// of its blocks is in use and the pool is asked to give such chunks back
// (once a large list is freed). In a build with AddressSanitizer a freed
// block is poisoned and waits in a queue behind the blocks freed before it,
// so a use after free is reported instead of landing in the next new
// object; the chunks then stay for the run.

#include <cstddef>
#include <deque>
#include <atomic>
#include <new>
#include <vector>

class TFixedBlockPool {
public:
    explicit TFixedBlockPool(size_t blockSize);
    // Frees the chunks: every block goes with them.
    ~TFixedBlockPool();
    TFixedBlockPool(const TFixedBlockPool&) = delete;
    TFixedBlockPool& operator=(const TFixedBlockPool&) = delete;

    void* Allocate();
    void Release(void* block);

    // Frees the chunks none of whose blocks is in use, but the one blocks
    // are carved from: the memory of a large list once freed goes back to
    // the heap. Returns how many it freed.
    size_t GiveBackUnusedChunks();
    // The same for every pool of the program.
    static void GiveBackUnusedChunksOfEveryPool();
    size_t HeldChunks() const;

    // Blocks carved from one chunk.
    static constexpr size_t blocksPerChunk = 1024;
    // Freed blocks that the sanitizer build holds back before reusing one.
    static constexpr size_t quarantineBlocks = 1024;

private:
    void* carve();

    // Taken for a few instructions at a time: a flag spun on costs less
    // than a mutex, which a listing of a million rows takes and releases
    // some fourteen million times.
    mutable std::atomic_flag FBusy;
    size_t FBlockSize;
    void* FFreeList = nullptr;
    char* FNext = nullptr;
    size_t FLeftInChunk = 0;
    // Every chunk, so that the memory stays reachable for the run.
    std::vector<char*> FChunks;
#if defined(__SANITIZE_ADDRESS__)
    // Freed blocks, oldest first; poisoned until handed out again.
    std::deque<void*> FQuarantine;
#endif
};

// Gives T (a class with a virtual destructor) its own pool; objects of
// classes derived from T that are larger than T use the global heap.
template <typename T>
class TPooledAllocation {
public:
    static void* operator new(size_t size) { return size == sizeof(T) ? pool().Allocate() : ::operator new(size); }
    static void operator delete(void* block, size_t size)
    {
        if (size == sizeof(T))
            pool().Release(block);
        else
            ::operator delete(block);
    }

    // The chunks T's pool holds.
    static size_t PooledChunks() { return pool().HeldChunks(); }

private:
    static TFixedBlockPool& pool()
    {
        // Never destroyed: objects may still be freed while the program ends.
        static TFixedBlockPool* instance = new TFixedBlockPool(sizeof(T));
        return *instance;
    }
};
