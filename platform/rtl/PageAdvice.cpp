/*
 * Advises only the PageSize pages that lie wholly inside the buffer, on Linux; elsewhere nothing
 * is done.
 */
#include "platform/rtl/PageAdvice.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseWholePages(void* Data, size_t Size, size_t PageSize, int Advice)
{
#if defined(__linux__)
    const auto begin = reinterpret_cast<uintptr_t>(Data);
    const uintptr_t page = uintptr_t(PageSize);
    // The start is rounded up and the end rounded down, so a buffer that spans no whole page gets
    // no call.
    const uintptr_t from = (begin + page - 1) & ~(page - 1);
    const uintptr_t to = (begin + Size) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, Advice);
#else
    (void)Data;
    (void)Size;
    (void)PageSize;
    (void)Advice;
#endif
}
