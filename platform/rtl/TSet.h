/*
 * Keeps a set of enumerators as one 64-bit mask, with the bit whose number is the enumerator's
 * ordinal standing for that enumerator. Membership, union, difference, intersection and subset
 * tests are each one bitwise operation on the masks. Every operation reaches its bit through
 * bit(). FromBits wraps a finished mask, which lets the binary operators return new sets without
 * changing either operand.
 */
#pragma once
// A Pascal set of an enumeration: bit n stands for the enumerator of ordinal n.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <typename E>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds enumerators");

public:
    using Bits = uint64_t;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items)
            FBits |= bit(e);
    }
    // Takes the mask as given, so ToBits keeps any bit set above the enumeration's last ordinal.
    static constexpr TSet FromBits(Bits bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }

    constexpr bool Contains(E e) const { return (FBits & bit(e)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr Bits ToBits() const { return FBits; }

    constexpr TSet& Include(E e) { FBits |= bit(e); return *this; }
    constexpr TSet& Exclude(E e) { FBits &= ~bit(e); return *this; }

    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    // Clears every bit of o: {a,b} - {b,c} gives {a}, and c needs no special case because it was
    // absent.
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr TSet operator+(E e) const { return FromBits(FBits | bit(e)); }
    constexpr TSet operator-(E e) const { return FromBits(FBits & ~bit(e)); }
    constexpr TSet& operator+=(TSet o) { FBits |= o.FBits; return *this; }
    constexpr TSet& operator-=(TSet o) { FBits &= ~o.FBits; return *this; }
    constexpr TSet& operator*=(TSet o) { FBits &= o.FBits; return *this; }
    constexpr TSet& operator+=(E e) { return Include(e); }
    constexpr TSet& operator-=(E e) { return Exclude(e); }
    // Equal sets have equal masks, since the mask is the only member.
    constexpr bool operator==(const TSet&) const = default;

    // Subset test, Pascal's "<=".
    constexpr bool operator<=(TSet o) const { return (FBits & ~o.FBits) == 0; }

private:
    // Ordinal 3 gives 1 << 3 = 8; the enumerator's underlying value is used directly as the bit
    // number.
    static constexpr Bits bit(E e) { return Bits(1) << static_cast<unsigned>(e); }
    Bits FBits = 0;
};
