#pragma once
// Blocks of one size carved from large chunks, for the control's many small
// objects (an item, its two lists and one cell per column): filling a list
// of a hundred thousand rows then costs a few hundred allocations instead
// of more than a million. Each chunk keeps its own free blocks and the
// count of its blocks in use, so the chunks none of whose blocks is in use
// are known at any time without looking at a block; they go back to the
// system, a few at a time, when the pool is asked to give them back (once
// a large list is freed). Chunks are mapped from the system directly, many
// side by side, so the memory of chunks given back leaves the program at
// once, that of neighbours together. In a build with
// AddressSanitizer a freed block is poisoned and waits in a queue behind
// the blocks freed before it, so a use after free is reported instead of
// landing in the next new object; the chunks then stay for the run.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <new>
#include <vector>

class TFixedBlockPool {
public:
    explicit TFixedBlockPool(size_t blockSize);
    // Gives the chunks back: every block goes with them.
    ~TFixedBlockPool();
    TFixedBlockPool(const TFixedBlockPool&) = delete;
    TFixedBlockPool& operator=(const TFixedBlockPool&) = delete;

    void* Allocate();
    void Release(void* block);

    // Gives back AtMost of the chunks none of whose blocks is in use, but
    // the one blocks are taken from: the memory of a large list once freed
    // leaves the program. Returns how many it gave back.
    size_t GiveBackUnusedChunks(size_t AtMost = SIZE_MAX);
    // The same over every pool of the program, AtMost chunks in all.
    static size_t GiveBackUnusedChunksOfEveryPool(size_t AtMost = SIZE_MAX);
    size_t HeldChunks() const;

    // Places of a block in one chunk: the chunk's own record takes the
    // first of them, so that a chunk's blocks fill whole pages.
    static constexpr size_t blocksPerChunk = 1024;
    // The blocks carved from one chunk.
    size_t CarvedPerChunk() const { return FCarvedPerChunk; }
    // Chunks mapped at once, side by side: the pages of neighbours given
    // back together go back in one call.
    static constexpr size_t chunksPerRun = 64;
    // Freed blocks that the sanitizer build holds back before reusing one.
    static constexpr size_t quarantineBlocks = 1024;

    // A test hook run for each chunk given back, right before it goes: it
    // is in no list of its pool any longer, and the pool's lock is free.
    using TGivingBackHook = std::function<void(TFixedBlockPool& Pool, const void* Chunk, size_t Bytes)>;
    static void SetGivingBackHook(TGivingBackHook Hook);

private:
    struct TChunk;
    // The chunks on one list, linked through their headers.
    struct TChunkList {
        TChunk* First = nullptr;
        size_t Count = 0;
        void Add(TChunk* Chunk);
        void Remove(TChunk* Chunk);
    };

    TChunk* chunkOf(void* block) const;
    char* blockAt(TChunk* Chunk, size_t Index) const;
    // A chunk taken into use, mapped from the system when no spare one is
    // left; nil when the system has no room.
    TChunk* takeChunk();
    // Gives the pages of Count chunks in address order back.
    void discardChunks(TChunk* const* Chunks, size_t Count);
    // A chunk with room to take blocks from, mapped when none has any.
    TChunk* chunkWithRoom();
    void releaseToChunk(void* block);

    // Taken for a few instructions at a time: a flag spun on costs less
    // than a mutex, which a listing of a million rows takes and releases
    // some fourteen million times.
    mutable std::atomic_flag FBusy;
    size_t FBlockSize;
    // A chunk's bytes: its places, rounded up to a power of two that it
    // is aligned to, so that a block's chunk is found from its address.
    size_t FChunkBytes;
    // The places the chunk's record takes, and the blocks after them.
    size_t FHeaderPlaces;
    size_t FCarvedPerChunk;
    // The regions chunks are carved from, chunksPerRun each, and the
    // chunks of them not in use: never touched, or given back.
    std::vector<char*> FRuns;
    std::vector<char*> FSpare;
    // The chunk blocks are taken from; in no list.
    TChunk* FCurrent = nullptr;
    // Chunks with free blocks and some in use, and chunks with none in
    // use; a chunk whose every block is in use is in neither.
    TChunkList FPartial;
    TChunkList FUnused;
    // Every chunk, each knowing its place here.
    std::vector<TChunk*> FChunks;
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
