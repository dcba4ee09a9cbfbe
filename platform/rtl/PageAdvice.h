#pragma once
// Gives the system an advice about the whole pages of PageSize bytes that
// lie inside a buffer: advice is given by page, and the pages the buffer
// shares with its neighbours are not ours to advise on. Only a hint: what
// the system does not take changes nothing.

#include <cstddef>

void AdviseWholePages(void* Data, size_t Size, size_t PageSize, int Advice);
