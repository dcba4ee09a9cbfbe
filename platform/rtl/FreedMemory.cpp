#include "platform/rtl/FreedMemory.h"

#include <malloc.h>

namespace {

std::function<void()>& givenBackHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void MergeFreedSmallBlocksAtOnce()
{
    // A largest "fast" size of 0 leaves no block to the fast lists.
    mallopt(M_MXFAST, 0);
}

void GiveFreedMemoryBack()
{
#if defined(__GLIBC__)
    // No padding kept at the top: every free page goes back.
    malloc_trim(0);
#endif
    if (givenBackHook())
        givenBackHook()();
}

void SetFreedMemoryGivenBackHook(std::function<void()> Hook)
{
    givenBackHook() = std::move(Hook);
}
