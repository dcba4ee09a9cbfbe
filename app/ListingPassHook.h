#pragma once
// A test hook of the folder listing: it runs right before each message
// pass the listing makes, told which step the listing is at, so that a
// test can queue input for a known moment. Unset, it costs one test per
// pass.

#include <functional>

enum class TListingStep {
    Reading,  // the folder's entries are being read
    Ordering, // the entries read are being sorted
    Adding,   // the rows are being added in order
    Sorting,  // the list confirms the order of its rows
};

using TListingPassHook = std::function<void(TListingStep Step)>;
void SetListingPassHook(TListingPassHook Hook);

// Runs the hook when set.
void ListingPassHook(TListingStep Step);
