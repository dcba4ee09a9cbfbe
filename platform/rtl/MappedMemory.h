#pragma once
// Memory taken from the system by large regions, past the heap, whose
// pages go back to the system by whole ranges: what a range held leaves
// the program at once, without the heap's free pages being looked for.
// Each call that gives pages back costs the system a pause of every
// thread of the program, so ranges go back as long as they can be.

#include <cstddef>

// A region of Size bytes that starts at a multiple of Alignment, a power
// of two of whole pages; nil when the system has no room for it. Its pages
// take no memory until first touched.
void* MapAlignedRegion(size_t Size, size_t Alignment);
// Gives a region from MapAlignedRegion back.
void UnmapRegion(void* Region, size_t Size);
// Gives the memory of the whole pages of a range of such a region back
// where the system can; the range stays the program's, what it held is
// lost.
void DiscardPages(void* Start, size_t Size);
