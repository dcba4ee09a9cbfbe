#pragma once
// A test hook of the sort a header click starts: it runs right before each
// message pass that sort makes, given the view, so that a test can queue
// input for a known moment. While it is set, every pause of that sort
// passes messages, however little time went by. Unset, it costs one test
// per pause.

#include <functional>

class TTreeListView;

using THeaderSortPassHook = std::function<void(TTreeListView* View)>;
void SetHeaderSortPassHook(THeaderSortPassHook Hook);

// The hook, empty when unset.
const THeaderSortPassHook& HeaderSortPassHook();
