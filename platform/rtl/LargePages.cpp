/*
 * Gives the huge-page advice on Linux where MADV_HUGEPAGE exists; elsewhere it does nothing.
 */
#include "platform/rtl/LargePages.h"

#include "platform/rtl/PageAdvice.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseLargePages(void* Data, qsizetype Size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only whole 2 MiB-aligned spans inside the buffer are advised.
    constexpr size_t kLargePage = size_t(2) << 20;
    AdviseWholePages(Data, size_t(Size), kLargePage, MADV_HUGEPAGE);
#else
    (void)Data;
    (void)Size;
#endif
}
