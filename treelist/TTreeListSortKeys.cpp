#include "treelist/TTreeListSortKeys.h"

#include <cstdlib>
#include <new>
#include <type_traits>

// Grown with realloc: a large block is then moved by the system's page
// tables instead of copied and touched anew, which held the window for
// tens of milliseconds at each doubling of a long level's keys.
static_assert(std::is_trivially_copyable_v<TTreeListSortKeys::TKeyed>);

TTreeListSortKeys::~TTreeListSortKeys()
{
    std::free(FKeys);
}

void TTreeListSortKeys::Use(const TBasis& Basis)
{
    if (Basis == FBasis)
        return;
    FCount = 0;
    FBasis = Basis;
}

void TTreeListSortKeys::Push(const TKeyed& Keyed)
{
    if (FCount == FCapacity) {
        const int32_t capacity = FCapacity < 1024 ? 1024 : FCapacity * 2;
        void* grown = std::realloc(FKeys, size_t(capacity) * sizeof(TKeyed));
        if (!grown)
            throw std::bad_alloc();
        FKeys = static_cast<TKeyed*>(grown);
        FCapacity = capacity;
    }
    FKeys[FCount++] = Keyed;
}

void TTreeListSortKeys::Drop()
{
    std::free(FKeys);
    FKeys = nullptr;
    FCount = 0;
    FCapacity = 0;
}
