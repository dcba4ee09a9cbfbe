#pragma once
// How the program's heap treats small blocks that are freed.

// From now on a small block freed is merged with its free neighbours at
// once, as larger ones are, instead of waiting in the allocator's fast
// lists: freeing a million rows then costs as it goes, and not a quarter
// of a second all at once at the next large allocation, when the allocator
// would merge every block waiting in those lists.
void MergeFreedSmallBlocksAtOnce();
