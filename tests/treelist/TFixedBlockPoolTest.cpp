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
