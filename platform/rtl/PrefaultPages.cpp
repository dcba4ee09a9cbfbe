/*
 * Prefaults the whole system-sized pages inside the buffer with MADV_POPULATE_WRITE on Linux where
 * it is defined; elsewhere it does nothing.
 */
#include "platform/rtl/PrefaultPages.h"

#include "platform/rtl/PageAdvice.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void PrefaultPages(void* Data, size_t Size)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    AdviseWholePages(Data, Size, page, MADV_POPULATE_WRITE);
#else
    (void)Data;
    (void)Size;
#endif
}
