/*
 * Holds one process-wide hook and calls it for a listing step only when set.
 */
#include "app/ListingPassHook.h"

namespace {

TListingPassHook& hook()
{
    static TListingPassHook h;
    return h;
}

} // namespace

void SetListingPassHook(TListingPassHook Hook)
{
    hook() = std::move(Hook);
}

void ListingPassHook(TListingStep Step)
{
    if (hook())
        hook()(Step);
}
