#pragma once
// Blocks of one size carved from large chunks, for the control's many small
// objects (an item, its two lists and one cell per column): filling a list
// of a hundred thousand rows then costs a few hundred allocations instead
// of more than a million. Freed blocks are reused; the chunks stay for the
// rest of the run. Sanitizer builds allocate each object on its own, so
// that use after free is still caught.

#include <cstddef>
#include <mutex>
#include <new>

class TFixedBlockPool {
public:
    explicit TFixedBlockPool(size_t blockSize);
    TFixedBlockPool(const TFixedBlockPool&) = delete;
    TFixedBlockPool& operator=(const TFixedBlockPool&) = delete;

    void* Allocate();
    void Release(void* block);

private:
    std::mutex FLock;
    size_t FBlockSize;
    void* FFreeList = nullptr;
    char* FNext = nullptr;
    size_t FLeftInChunk = 0;
};

// Gives T (a class with a virtual destructor) its own pool; objects of
// classes derived from T that are larger than T use the global heap.
template <typename T>
class TPooledAllocation {
public:
    static void* operator new(size_t size)
    {
#if defined(__SANITIZE_ADDRESS__)
        return ::operator new(size);
#else
        return size == sizeof(T) ? pool().Allocate() : ::operator new(size);
#endif
    }
    static void operator delete(void* block, size_t size)
    {
#if defined(__SANITIZE_ADDRESS__)
        ::operator delete(block);
#else
        if (size == sizeof(T))
            pool().Release(block);
        else
            ::operator delete(block);
#endif
    }

private:
    static TFixedBlockPool& pool()
    {
        // Never destroyed: objects may still be freed while the program ends.
        static TFixedBlockPool* instance = new TFixedBlockPool(sizeof(T));
        return *instance;
    }
};
