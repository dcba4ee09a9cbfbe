/*
 * Checks PrefaultPages in two ways: on freshly mapped anonymous memory, using mincore to see which
 * pages became resident, and on an ordinary filled buffer, to see that its contents survive.
 * FreshPages owns the mapping from construction to destruction and reports one residency flag per
 * page.
 */
#include "platform/rtl/PrefaultPages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Fresh anonymous pages that no one has touched yet.
class FreshPages {
public:
    explicit FreshPages(size_t Count) : FSize(Count * Page())
    {
        FData = static_cast<char*>(mmap(nullptr, FSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    }
    ~FreshPages()
    {
        // mmap reports failure as MAP_FAILED, not null, so only a real mapping is unmapped.
        if (FData != MAP_FAILED)
            munmap(FData, FSize);
    }
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;

    static size_t Page() { return size_t(sysconf(_SC_PAGESIZE)); }
    char* Data() const { return FData; }
    size_t Size() const { return FSize; }
    // Which pages are backed by memory now.
    std::vector<bool> Resident() const
    {
        std::vector<unsigned char> pages(FSize / Page());
        EXPECT_EQ(mincore(FData, FSize, pages.data()), 0) << std::strerror(errno);
        std::vector<bool> resident;
        for (unsigned char p : pages)
            resident.push_back((p & 1) != 0);
        return resident;
    }

private:
    size_t FSize;
    char* FData;
};

} // namespace

TEST(PrefaultPages, BacksTheWholePagesInsideTheBufferAndNoOthers)
{
    constexpr size_t kPages = 8;
    FreshPages pages(kPages);
    ASSERT_NE(pages.Data(), MAP_FAILED);
    ASSERT_EQ(pages.Resident(), std::vector<bool>(kPages, false));
    const size_t page = FreshPages::Page();

    // From the middle of page 1 to the middle of page 6.
    PrefaultPages(pages.Data() + page + page / 2, 5 * page);

    // The range runs from 1.5 to 6.5 pages into the mapping, so pages 2 to 5 lie wholly inside it,
    // and only those may be backed.
    const std::vector<bool> resident = pages.Resident();
    // Finding nothing backed may mean the kernel lacks MADV_POPULATE_WRITE, and an EINVAL from a
    // direct probe on page 2 tells that apart from a real failure.
    if (resident == std::vector<bool>(kPages, false) &&
        madvise(pages.Data() + 2 * page, page, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
        GTEST_SKIP() << "the system takes no such advice";
    EXPECT_EQ(resident, (std::vector<bool>{false, false, true, true, true, true, false, false}));
    // Prefaulting must not write anything, so every byte of the mapping still reads zero.
    for (size_t i = 0; i < pages.Size(); ++i)
        ASSERT_EQ(pages.Data()[i], 0) << i;
}

TEST(PrefaultPages, LeavesWhatTheBufferHolds)
{
    std::vector<char> buffer(5 * FreshPages::Page() + 123);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = char(i * 7 + 3);
    const std::vector<char> before = buffer;
    PrefaultPages(buffer.data(), buffer.size());
    // A zero length must change nothing, even at an unaligned address.
    PrefaultPages(buffer.data() + 1, 0);
    EXPECT_EQ(buffer, before);
}
