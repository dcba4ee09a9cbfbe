#include "treelist/TFixedBlockPool.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr size_t blocksPerChunk = 1024;

} // namespace

TFixedBlockPool::TFixedBlockPool(size_t blockSize) : FBlockSize(std::max(blockSize, sizeof(void*))) {}

void* TFixedBlockPool::Allocate()
{
    std::lock_guard<std::mutex> guard(FLock);
    if (FFreeList) {
        void* block = FFreeList;
        FFreeList = *static_cast<void**>(block);
        return block;
    }
    if (FLeftInChunk == 0) {
        FNext = static_cast<char*>(std::malloc(FBlockSize * blocksPerChunk));
        if (!FNext)
            throw std::bad_alloc();
        FLeftInChunk = blocksPerChunk;
    }
    void* block = FNext;
    FNext += FBlockSize;
    --FLeftInChunk;
    return block;
}

void TFixedBlockPool::Release(void* block)
{
    if (!block)
        return;
    std::lock_guard<std::mutex> guard(FLock);
    *static_cast<void**>(block) = FFreeList;
    FFreeList = block;
}
