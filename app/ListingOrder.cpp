#include "app/ListingOrder.h"

#include "platform/rtl/StableMergeSort.h"

#include <algorithm>
#include <climits>

namespace {

char16_t lowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

const char16_t* unitsOf(const QString& S)
{
    return reinterpret_cast<const char16_t*>(S.constData());
}

// Whether A comes before B in code unit order after lower-casing the ASCII
// letters, when their first From code units compare equal so; without
// copying either name.
bool beforeAsciiLowered(const QString& A, const QString& B, qsizetype From = 0)
{
    const char16_t* a = unitsOf(A);
    const char16_t* b = unitsOf(B);
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = From; i < n; ++i) {
        const char16_t ca = lowerAscii(a[i]);
        const char16_t cb = lowerAscii(b[i]);
        if (ca != cb)
            return ca < cb;
    }
    return A.size() < B.size();
}

// The entries are sorted by keys that hold the kind and eight lower-cased
// code units of the name, following the part every name begins with: most
// comparisons of a large folder then read two keys lying side by side
// instead of two names lying anywhere in memory. Only equal keys compare
// the rest of the names.
constexpr qsizetype kKeyUnits = 8;

// Comparisons of the sort between two calls of Between.
constexpr int32_t kPauseEvery = 4096;

struct TKeyed {
    uint64_t High;
    uint64_t Low;
    uint32_t Rank;
    uint32_t Slot;
};

// Units From to From+3 of Units (Size long), lower-cased, the first in the
// highest bits; past the end 0, which no code unit of a name is below.
uint64_t packUnits(const char16_t* Units, qsizetype Size, qsizetype From)
{
    uint64_t packed = 0;
    for (qsizetype i = From; i < From + 4; ++i)
        packed = (packed << 16) | (i < Size ? lowerAscii(Units[i]) : 0);
    return packed;
}

// The units every name of one kind begins with: Common of them, as in
// First.
struct TKindPrefix {
    int32_t Kind;
    const QString* First;
    qsizetype Common;
};

// The prefix of Entry's kind; a kind seen for the first time begins with
// the whole of Entry's name.
TKindPrefix& prefixOf(std::vector<TKindPrefix>& Prefixes, const TListingOrderEntry& Entry)
{
    for (TKindPrefix& p : Prefixes)
        if (p.Kind == Entry.Kind)
            return p;
    Prefixes.push_back({Entry.Kind, Entry.Name, Entry.Name->size()});
    return Prefixes.back();
}

// Calls Between after every Step calls of the returned check.
class TPacedBetween {
public:
    explicit TPacedBetween(const std::function<bool()>& Between) : FBetween(Between) {}
    bool operator()()
    {
        if (++FCount % kStep != 0)
            return true;
        return FBetween();
    }

private:
    static constexpr size_t kStep = 256;
    const std::function<bool()>& FBetween;
    size_t FCount = 0;
};

} // namespace

int32_t KindAndNameOrder(int32_t Kind1, const QString& Name1, int32_t Kind2, const QString& Name2)
{
    // Not the difference: that overflows for kinds far apart.
    if (Kind1 != Kind2)
        return Kind1 > Kind2 ? -1 : 1;
    return beforeAsciiLowered(Name1, Name2) ? -1 : 1;
}

TTreeListSortKey KindAndNameKey(int32_t Kind, const QString& Name)
{
    // Kinds 0 to 253 rank from 254 down; kinds above rank 0 and kinds below
    // 255, each group with no name bytes, so that its keys tie.
    constexpr int32_t kRankedKinds = 254;
    uint8_t bytes[16] = {};
    size_t used = 1;
    if (Kind < 0) {
        bytes[0] = 255;
    } else if (Kind >= kRankedKinds) {
        bytes[0] = 0;
    } else {
        bytes[0] = uint8_t(kRankedKinds - Kind);
        // UTF-8's way for the units, whose bytes compare as the units do; a
        // unit cut short at the end still leaves the keys in order.
        const char16_t* units = unitsOf(Name);
        for (qsizetype i = 0; i < Name.size() && used < sizeof bytes; ++i) {
            const char16_t u = lowerAscii(units[i]);
            uint8_t encoded[3];
            size_t length = 0;
            if (u < 0x80) {
                encoded[length++] = uint8_t(u);
            } else if (u < 0x800) {
                encoded[length++] = uint8_t(0xC0 | (u >> 6));
                encoded[length++] = uint8_t(0x80 | (u & 0x3F));
            } else {
                encoded[length++] = uint8_t(0xE0 | (u >> 12));
                encoded[length++] = uint8_t(0x80 | ((u >> 6) & 0x3F));
                encoded[length++] = uint8_t(0x80 | (u & 0x3F));
            }
            for (size_t k = 0; k < length && used < sizeof bytes; ++k)
                bytes[used++] = encoded[k];
        }
    }
    TTreeListSortKey key;
    for (size_t i = 0; i < 8; ++i) {
        key.High = (key.High << 8) | bytes[i];
        key.Low = (key.Low << 8) | bytes[i + 8];
    }
    return key;
}

bool SortForListing(std::vector<TListingOrderEntry>& Entries, const std::function<bool()>& Between)
{
    if (Entries.size() < 2)
        return true;
    TPacedBetween paced(Between);

    // The lower-cased units every name of a kind begins with (the ".." row
    // has a kind of its own).
    std::vector<TKindPrefix> prefixes;
    for (const TListingOrderEntry& e : Entries) {
        TKindPrefix& prefix = prefixOf(prefixes, e);
        const char16_t* a = unitsOf(*prefix.First);
        const char16_t* b = unitsOf(*e.Name);
        const qsizetype n = std::min(prefix.Common, e.Name->size());
        qsizetype i = 0;
        while (i < n && lowerAscii(a[i]) == lowerAscii(b[i]))
            ++i;
        prefix.Common = i;
        if (!paced())
            return false;
    }

    std::vector<TKeyed> keyed;
    keyed.reserve(Entries.size());
    for (const TListingOrderEntry& e : Entries) {
        const qsizetype common = prefixOf(prefixes, e).Common;
        const char16_t* units = unitsOf(*e.Name);
        const qsizetype size = e.Name->size();
        // The higher kind first: a lower rank.
        keyed.push_back({packUnits(units, size, common), packUnits(units, size, common + 4),
                         uint32_t(int64_t(INT32_MAX) - e.Kind), uint32_t(keyed.size())});
        if (!paced())
            return false;
    }

    const auto less = [&](const TKeyed& a, const TKeyed& b) {
        if (a.Rank != b.Rank)
            return a.Rank < b.Rank;
        if (a.High != b.High)
            return a.High < b.High;
        if (a.Low != b.Low)
            return a.Low < b.Low;
        const TListingOrderEntry& x = Entries[a.Slot];
        return beforeAsciiLowered(*x.Name, *Entries[b.Slot].Name, prefixOf(prefixes, x).Common + kKeyUnits);
    };
    // Nobody reads the keys while Between runs: they need not be whole then.
    const auto after = [&](const TKeyed& a, const TKeyed& b) { return less(b, a) ? 1 : 0; };
    if (!StableMergeSort::SortStable(keyed.data(), int32_t(keyed.size()), after,
                                     StableMergeSort::TPauseEvery(kPauseEvery, [&] { return Between(); }), false))
        return false;

    std::vector<TListingOrderEntry> ordered;
    ordered.reserve(Entries.size());
    for (const TKeyed& k : keyed) {
        ordered.push_back(Entries[k.Slot]);
        if (!paced())
            return false;
    }
    Entries.swap(ordered);
    return true;
}
