#pragma once
// How the program's heap treats blocks that are freed.

#include <functional>

// From now on a small block freed is merged with its free neighbours at
// once, as larger ones are, instead of waiting in the allocator's fast
// lists: freeing a million rows then costs as it goes, and not a quarter
// of a second all at once at the next large allocation, when the allocator
// would merge every block waiting in those lists.
void MergeFreedSmallBlocksAtOnce();

// Hands the heap's free pages back to the system, those between blocks in
// use too, where the allocator can; elsewhere it does nothing. For after a
// large list is gone: the memory its rows took does not stay with the
// program until it happens to be used again.
void GiveFreedMemoryBack();

// A test hook run at every GiveFreedMemoryBack, after it did its work.
void SetFreedMemoryGivenBackHook(std::function<void()> Hook);
