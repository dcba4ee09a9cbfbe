/*
 * Maps anonymous memory on Unix, trimmed to an aligned span, and later unmaps or discards its
 * pages; elsewhere it falls back to aligned_alloc and free, and discarding does nothing.
 */
#include "platform/rtl/MappedMemory.h"

#include "platform/rtl/PageAdvice.h"

#include <cstdint>
#include <cstdlib>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void* MapAlignedRegion(size_t Size, size_t Alignment)
{
#if defined(__unix__)
    // Room for the alignment, then what lies outside the aligned part
    // goes back.
    const size_t mappedSize = Size + Alignment;
    void* mapped = mmap(nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    // Rounds up to the next multiple of Alignment, a power of two: with start 4096 and Alignment
    // 16384, aligned is 16384 and the 12288 bytes before it are unmapped.
    const uintptr_t aligned = (start + Alignment - 1) & ~uintptr_t(Alignment - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    // What lies past the aligned span is Alignment minus the front part trimmed: 4096 in the
    // example above.
    if (const uintptr_t after = start + mappedSize - (aligned + Size); after > 0)
        munmap(reinterpret_cast<void*>(aligned + Size), after);
    return reinterpret_cast<void*>(aligned);
#else
    return std::aligned_alloc(Alignment, Size);
#endif
}

void UnmapRegion(void* Region, size_t Size)
{
    if (!Region)
        return;
#if defined(__unix__)
    // Size must be the Size the region was mapped with.
    munmap(Region, Size);
#else
    (void)Size;
    std::free(Region);
#endif
}

void DiscardPages(void* Start, size_t Size)
{
#if defined(__unix__)
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    AdviseWholePages(Start, Size, page, MADV_DONTNEED);
#else
    (void)Start;
    (void)Size;
#endif
}
