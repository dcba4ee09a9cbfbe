#include "support/WclTest.h"

#include <malloc.h>

#include <cstdlib>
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
