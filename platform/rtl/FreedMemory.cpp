#include "platform/rtl/FreedMemory.h"

#include <malloc.h>

void MergeFreedSmallBlocksAtOnce()
{
    // A largest "fast" size of 0 leaves no block to the fast lists.
    mallopt(M_MXFAST, 0);
}
