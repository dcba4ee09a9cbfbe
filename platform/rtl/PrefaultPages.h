#pragma once
// Asks the system to back the whole pages inside a buffer that is about to
// be written with memory at once, in one call, instead of taking a page
// fault at the first write to each page: on some machines a fault costs
// several microseconds, as much as filling the page. Only a hint: where it
// is not taken, nothing changes; the buffer's contents never do.

#include <cstddef>

void PrefaultPages(void* Data, size_t Size);
