/*
 * Converts pixels between a format's raw value and 8-bit-per-channel RGB, and reads or writes raw
 * values in a row of bytes. The colour functions take each channel's place and width from its mask
 * through channelOf; the row functions go by bits per pixel alone.
 */
#include "machine/PixelFormat.h"

namespace standin::machine {

Channel channelOf(uint32_t mask) {
    // Without this return, the first loop would never end on a zero mask.
    if (mask == 0) return {};
    Channel c;
    while (!(mask & 1)) {
        mask >>= 1;
        ++c.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++c.bits;
    }
    return c;
}

namespace {

// Repeats the bits until at least 8 are filled and keeps the top 8, so full intensity stays full:
// the 5-bit value 16 becomes 10000 10000, whose top 8 bits are 132, and 31 becomes 255.
uint32_t widen(uint32_t value, int bits) {
    if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
    uint32_t out = 0;
    for (int filled = 0; filled < 8; filled += bits) out = (out << bits) | value;
    const int total = ((8 + bits - 1) / bits) * bits;
    return (out >> (total - 8)) & 0xFF;
}

uint32_t channelToRgb(uint32_t raw, uint32_t mask) {
    const Channel c = channelOf(mask);
    if (c.bits == 0) return 0;
    return widen((raw & mask) >> c.shift, c.bits);
}

uint32_t channelToRaw(uint32_t value8, uint32_t mask) {
    const Channel c = channelOf(mask);
    if (c.bits == 0) return 0;
    // Keeps the top bits without rounding: 132 in 5 bits is 132 >> 3 = 16, so a widened value
    // returns to its start.
    const uint32_t narrowed = c.bits >= 8 ? value8 << (c.bits - 8) : value8 >> (8 - c.bits);
    return (narrowed << c.shift) & mask;
}

} // namespace

uint32_t rawToRgb(const PixelFormat& f, uint32_t raw) {
    return channelToRgb(raw, f.redMask) << 16 | channelToRgb(raw, f.greenMask) << 8 |
           channelToRgb(raw, f.blueMask);
}

uint32_t rgbToRaw(const PixelFormat& f, uint32_t rgb) {
    return channelToRaw((rgb >> 16) & 0xFF, f.redMask) |
           channelToRaw((rgb >> 8) & 0xFF, f.greenMask) | channelToRaw(rgb & 0xFF, f.blueMask);
}

uint32_t readPixel(const PixelFormat& f, const uint8_t* row, int x) {
    switch (f.bitsPerPixel) {
    case 1:
        // The leftmost pixel is in the highest bit; with 4 bits, an even x is in the high half.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8:
        return row[x];
    case 16:
        // Bytes are joined lowest first, whatever the host's byte order.
        return uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
    case 24: {
        const uint8_t* p = row + 3 * x;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    case 32: {
        const uint8_t* p = row + 4 * x;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    default:
        return 0;
    }
}

void writePixel(const PixelFormat& f, uint8_t* row, int x, uint32_t raw) {
    switch (f.bitsPerPixel) {
    case 1: {
        const uint8_t bit = uint8_t(0x80 >> (x & 7));
        // Pixels that share a byte must keep their bits.
        row[x >> 3] = (raw & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 4: {
        uint8_t& b = row[x >> 1];
        b = (x & 1) ? uint8_t((b & 0xF0) | (raw & 0xF)) : uint8_t((b & 0x0F) | (raw & 0xF) << 4);
        break;
    }
    case 8:
        row[x] = uint8_t(raw);
        break;
    case 16:
        row[2 * x] = uint8_t(raw);
        row[2 * x + 1] = uint8_t(raw >> 8);
        break;
    case 24:
        row[3 * x] = uint8_t(raw);
        row[3 * x + 1] = uint8_t(raw >> 8);
        row[3 * x + 2] = uint8_t(raw >> 16);
        break;
    case 32:
        row[4 * x] = uint8_t(raw);
        row[4 * x + 1] = uint8_t(raw >> 8);
        row[4 * x + 2] = uint8_t(raw >> 16);
        row[4 * x + 3] = uint8_t(raw >> 24);
        break;
    default:
        break;
    }
}

} // namespace standin::machine
