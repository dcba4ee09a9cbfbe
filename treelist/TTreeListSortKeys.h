#pragma once
// The sort keys of a level's items, kept beside one another in the level's
// order: placing items among many others then reads keys lying side by
// side instead of two items' cells lying anywhere in memory for each
// comparison. Key i is that of the level's item i, for every i below the
// count of keys; whatever moves the items without their keys drops them.

#include "treelist/TTreeListSortKey.h"

#include <cstdint>

class TTreeListSortKeys {
public:
    struct TKeyed {
        uint64_t High;
        uint64_t Low;
        // The item, as the level's list holds it.
        void* Entry;
    };

    // What keys are made under: the sort column and the handlers that
    // make and compare them.
    struct TBasis {
        int32_t Column = 0;
        uint32_t KeyStamp = 0;
        uint32_t CompareStamp = 0;
        bool operator==(const TBasis&) const = default;
    };

    TTreeListSortKeys() = default;
    ~TTreeListSortKeys();
    TTreeListSortKeys(const TTreeListSortKeys&) = delete;
    TTreeListSortKeys& operator=(const TTreeListSortKeys&) = delete;

    // Keeps the keys made under Basis; drops those made under another.
    void Use(const TBasis& Basis);
    int32_t Count() const { return FCount; }
    TKeyed* Keys() { return FKeys; }
    // Appends the key of the next item.
    void Push(const TKeyed& Keyed);
    void Drop();

    // -1, 0 or 1: the order of two keys, 0 when equal.
    static int32_t Order(const TKeyed& X, const TKeyed& Y)
    {
        if (X.High != Y.High)
            return X.High < Y.High ? -1 : 1;
        if (X.Low != Y.Low)
            return X.Low < Y.Low ? -1 : 1;
        return 0;
    }

private:
    TKeyed* FKeys = nullptr;
    int32_t FCount = 0;
    int32_t FCapacity = 0;
    TBasis FBasis;
};
