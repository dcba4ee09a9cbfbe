#include "platform/rtl/PrefaultPages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void PrefaultPages(void* Data, size_t Size)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Only the whole pages inside the buffer: the advice is given by page,
    // and its neighbours' pages are not ours to ask for.
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(Data);
    const uintptr_t from = (begin + page - 1) & ~(page - 1);
    const uintptr_t to = (begin + Size) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)Data;
    (void)Size;
#endif
}
