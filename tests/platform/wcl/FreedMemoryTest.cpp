#include "support/WclTest.h"

#include "platform/rtl/FreedMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using FreedMemory = TWclTest;

} // namespace

// Once the application is up, small blocks freed wait in no fast list of
// the allocator: they are merged as they are freed, so no later allocation
// has millions of them to merge at once.
TEST_F(FreedMemory, SmallBlocksFreedAfterTheApplicationStartsWaitInNoFastList)
{
    std::vector<char*> blocks;
    for (int i = 0; i < 20000; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(size_t(16 + i % 4 * 16))));
        ASSERT_NE(blocks.back(), nullptr);
        blocks.back()[0] = char(i);
    }
    for (char* block : blocks)
        std::free(block);
    EXPECT_EQ(mallinfo2().fsmblks, 0u);
}

namespace {

int64_t ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return int64_t(resident) * sysconf(_SC_PAGESIZE);
}

} // namespace

// Small blocks freed below one still in use stay with the program until
// the freed memory is given back: then the pages they took leave it.
TEST_F(FreedMemory, GivingFreedMemoryBackReturnsThePagesOfBlocksFreedBelowOneInUse)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator, not the system's, holds the freed blocks here";
#endif
    constexpr size_t kBlocks = 500000;
    std::vector<char*> blocks;
    blocks.reserve(kBlocks);
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(96)));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), int(i), 96);
    }
    char* inUse = static_cast<char*>(std::malloc(96));
    ASSERT_NE(inUse, nullptr);
    inUse[0] = 1;
    for (char* block : blocks)
        std::free(block);
    const int64_t before = ResidentBytes();
    GiveFreedMemoryBack();
    const int64_t after = ResidentBytes();
    std::free(inUse);
    // 500,000 blocks of 96 bytes and their headers: about 50 MB.
    EXPECT_GT(before - after, int64_t(30) << 20) << before << " then " << after;
}
