/*
 * Packs enumeration members into one integer, so that union, difference and intersection are
 * single bitwise operations, usable in constant expressions.
 */
#pragma once
// Sets of enumeration members, one bit each (bit n for the member of ordinal n).
#include <cstdint>
#include <initializer_list>

namespace standin::vcl {

template <class E, class Bits = uint32_t> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members) {
        for (E e : members) bits_ |= bit(e);
    }
    // Takes the bits unfiltered: one that matches no member stays, and counts in Empty and ==.
    static constexpr TSet FromBits(Bits bits) {
        TSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr TSet& Include(E e) {
        bits_ |= bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        // With 8-bit Bits, excluding ordinal 1 from 0b0111 masks with 0xFD and leaves 0b0101.
        bits_ &= Bits(~bit(e));
        return *this;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr Bits ToBits() const { return bits_; }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & Bits(~b.bits_)); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
    friend constexpr bool operator==(TSet a, TSet b) = default;

private:
    // The ordinal must be below the width of Bits: in uint8_t, 3 gives 0x08, but 8 gives 0x100,
    // which the cast cuts to 0.
    static constexpr Bits bit(E e) { return Bits(Bits(1) << static_cast<unsigned>(e)); }
    Bits bits_ = 0;
};

} // namespace standin::vcl
