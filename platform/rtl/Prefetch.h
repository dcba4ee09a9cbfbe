#pragma once
// Asks for the memory at Address to be brought near the processor before it
// is read (or, with ForWriting, written). Only a hint: where the compiler
// offers no way to give it, nothing is done and the program works the same.

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

template <bool ForWriting = false>
inline void Prefetch(const void* Address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(Address, ForWriting ? 1 : 0);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
    _mm_prefetch(static_cast<const char*>(Address), _MM_HINT_T0);
#else
    (void)Address;
#endif
}
