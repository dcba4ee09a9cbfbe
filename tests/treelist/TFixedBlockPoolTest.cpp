// The fixed-block pool: blocks apart from each other, reused after their
// release; in a build with AddressSanitizer a released block is poisoned and
// held back, so that a use after free is reported, not hidden in a new object.

#include "TestView.h"

#include "treelist/TFixedBlockPool.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

TEST(TFixedBlockPoolTest, BlocksOfSeveralChunksAreApartAlignedAndWritable)
{
    constexpr size_t size = 24;
    TFixedBlockPool pool(size);
    std::set<char*> blocks;
    for (int i = 0; i < 3000; ++i) {
        auto* block = static_cast<char*>(pool.Allocate());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
        std::memset(block, i & 0xff, size);
        blocks.insert(block);
    }
    ASSERT_EQ(blocks.size(), 3000u);
    for (auto it = blocks.begin(); std::next(it) != blocks.end(); ++it)
        EXPECT_GE(size_t(*std::next(it) - *it), size);
    for (char* block : blocks)
        pool.Release(block);
}

TEST(TFixedBlockPoolTest, AReleasedBlockIsReused)
{
    TFixedBlockPool pool(32);
    void* first = pool.Allocate();
    pool.Release(first);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(first));
    std::vector<void*> later;
    for (size_t i = 0; i < TFixedBlockPool::quarantineBlocks; ++i) {
        later.push_back(pool.Allocate());
        EXPECT_NE(later.back(), first) << "held back behind " << i << " others";
    }
    for (void* block : later)
        pool.Release(block);
    void* again = pool.Allocate();
    EXPECT_EQ(again, first) << "the block released first comes back first";
    EXPECT_FALSE(__asan_address_is_poisoned(again));
#else
    EXPECT_EQ(pool.Allocate(), first) << "reused at once";
#endif
}

// Threads taking and giving back blocks of one pool at the same time never
// get a block another holds: each finds its own marks intact in all it holds.
TEST(TFixedBlockPoolTest, ThreadsAllocatingAndReleasingAtOnceHoldDistinctBlocks)
{
    constexpr size_t size = 32;
    TFixedBlockPool pool(size);
    constexpr int threads = 4;
    std::vector<int> damaged(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                std::vector<char*> held;
                for (int i = 0; i < 2000; ++i) {
                    held.push_back(static_cast<char*>(pool.Allocate()));
                    std::memset(held.back(), 'A' + t, size);
                }
                for (char* block : held)
                    for (size_t k = 0; k < size; ++k)
                        damaged[size_t(t)] += block[k] != char('A' + t);
                for (char* block : held)
                    pool.Release(block);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(damaged[size_t(t)], 0) << "thread " << t;
}

namespace {

// Count blocks of Size bytes taken from Pool, block i filled with i % 251.
std::vector<char*> TakenBlocks(TFixedBlockPool& Pool, size_t Size, size_t Count)
{
    std::vector<char*> blocks;
    for (size_t i = 0; i < Count; ++i) {
        blocks.push_back(static_cast<char*>(Pool.Allocate()));
        std::memset(blocks.back(), int(i % 251), Size);
    }
    return blocks;
}

} // namespace

// Chunks none of whose blocks is in use go back; a chunk with one block in
// use, and the one blocks are carved from, stay, and so do the contents of
// the blocks in use; the free blocks left are handed out again.
TEST(TFixedBlockPoolTest, ChunksWithNoBlockInUseAreGivenBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build keeps its chunks for the run";
#endif
    constexpr size_t size = 40;
    constexpr size_t perChunk = TFixedBlockPool::blocksPerChunk;
    TFixedBlockPool pool(size);
    // Ten chunks, the last one half carved.
    std::vector<char*> blocks = TakenBlocks(pool, size, 9 * perChunk + perChunk / 2);
    ASSERT_EQ(pool.HeldChunks(), 10u);
    EXPECT_EQ(pool.GiveBackUnusedChunks(), 0u) << "every chunk in use";

    // Chunks 1 to 8 freed whole, chunk 0 but for its block 5, and chunk 9
    // whole: it is the one blocks are carved from.
    std::set<char*> held;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i == 5)
            held.insert(blocks[i]);
        else
            pool.Release(blocks[i]);
    }
    EXPECT_EQ(pool.GiveBackUnusedChunks(), 8u);
    EXPECT_EQ(pool.HeldChunks(), 2u);
    EXPECT_EQ(pool.GiveBackUnusedChunks(), 0u) << "nothing more to give back";
    for (size_t k = 0; k < size; ++k)
        EXPECT_EQ(blocks[5][k], char(5)) << "a block in use keeps its contents";

    // The free blocks of the two chunks kept, then new ones: none twice,
    // none the block in use.
    for (size_t i = 0; i < 3 * perChunk; ++i) {
        char* block = static_cast<char*>(pool.Allocate());
        std::memset(block, 0x5a, size);
        EXPECT_TRUE(held.insert(block).second) << "block " << i << " handed out twice";
    }
    EXPECT_EQ(blocks[5][0], char(5));
    for (char* block : held)
        pool.Release(block);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(ViewTest, AFreedItemItsListsAndItsCellsArePoisoned)
{
    TTreeListItem* item = add("x");
    std::vector<void*> parts = {item, item->SubItems(), item->RecordItems(), item->RecordItems()->Get(0)};
    items()->RemoveObject(item);
    for (void* part : parts)
        EXPECT_TRUE(__asan_address_is_poisoned(part));
}
#endif

// Asked for a few at a time, the unused chunks go back a few at a time;
// each has left the pool before it goes, so blocks taken meanwhile (here
// right before each one goes, a chunk's worth and more) never lie in it.
TEST(TFixedBlockPoolTest, UnusedChunksGoBackAFewAtATimeAndNoBlockTakenMeanwhileLiesInOne)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build keeps its chunks for the run";
#endif
    constexpr size_t size = 48;
    TFixedBlockPool pool(size);
    const size_t perChunk = pool.CarvedPerChunk();
    std::vector<char*> blocks = TakenBlocks(pool, size, 20 * perChunk);
    ASSERT_EQ(pool.HeldChunks(), 20u);
    // Chunk 0 keeps one block, chunk 19 is the one blocks are taken from:
    // 18 unused chunks.
    for (size_t i = 1; i < blocks.size(); ++i)
        pool.Release(blocks[i]);

    std::vector<const char*> given;
    std::vector<char*> taken;
    size_t misplaced = 0;
    TFixedBlockPool::SetGivingBackHook([&](TFixedBlockPool& Pool, const void* Chunk, size_t Bytes) {
        ASSERT_EQ(&Pool, &pool);
        const char* from = static_cast<const char*>(Chunk);
        given.push_back(from);
        for (size_t i = 0; i < perChunk + 1; ++i) {
            char* block = static_cast<char*>(pool.Allocate());
            std::memset(block, 0x33, size);
            misplaced += block >= from && block < from + Bytes;
            taken.push_back(block);
        }
    });
    std::vector<size_t> steps;
    for (size_t n; (n = pool.GiveBackUnusedChunks(5)) > 0;)
        steps.push_back(n);
    TFixedBlockPool::SetGivingBackHook(nullptr);

    // The blocks taken meanwhile filled some of the unused chunks first.
    ASSERT_FALSE(steps.empty());
    for (size_t i = 0; i + 1 < steps.size(); ++i)
        EXPECT_EQ(steps[i], 5u) << "step " << i;
    EXPECT_LE(steps.back(), 5u);
    EXPECT_GE(given.size(), 9u);
    EXPECT_EQ(std::set<const char*>(given.begin(), given.end()).size(), given.size()) << "a chunk given back twice";
    EXPECT_EQ(misplaced, 0u) << "a block taken meanwhile lay in a chunk going back";
    EXPECT_EQ(pool.GiveBackUnusedChunks(), 0u) << "an unused chunk left";
    EXPECT_LE(pool.HeldChunks(), (taken.size() + 1) / perChunk + 2) << "a chunk held with no block in use";
    for (char* block : taken)
        EXPECT_EQ(block[size - 1], 0x33);
    for (char* block : taken)
        pool.Release(block);
    pool.Release(blocks[0]);
}
