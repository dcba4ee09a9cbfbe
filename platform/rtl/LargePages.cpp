#include "platform/rtl/LargePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseLargePages(void* Data, qsizetype Size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only the whole large pages inside the buffer: the advice is given
    // by page, and its neighbours' pages are not ours to change.
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<uintptr_t>(Data);
    const uintptr_t from = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t to = (begin + uintptr_t(Size)) & ~(kLargePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)Data;
    (void)Size;
#endif
}
