/*
 * Keeps the header-sort pass hook in one function-local static, set by move and read by reference.
 */
#include "treelist/HeaderSortPassHook.h"

namespace {

THeaderSortPassHook& hook()
{
    static THeaderSortPassHook h;
    return h;
}

} // namespace

void SetHeaderSortPassHook(THeaderSortPassHook Hook)
{
    hook() = std::move(Hook);
}

const THeaderSortPassHook& HeaderSortPassHook()
{
    return hook();
}
