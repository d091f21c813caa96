/*
 * Reads and writes one pixel by its column in a row, with no colour conversion and no bounds
 * check, so the caller keeps X inside the row. Depths under 8 bits share a byte between pixels,
 * and writing one keeps its neighbours.
 */
#pragma once
// Raw pixel values in a row of locked surface memory, at 1, 4, 8, 16, 24 and 32 bits a pixel.
#include <cstdint>
#include <cstring>

inline uint32_t ReadRawPixel(const uint8_t* Row, int X, unsigned Bits) {
    switch (Bits) {
    case 1:
        // The leftmost pixel is the highest bit: X = 10 reads bit 5 of Row[1].
        return (Row[X / 8] >> (7 - X % 8)) & 1;
    case 4:
        // Even columns sit in the high half of the byte.
        return X % 2 == 0 ? Row[X / 2] >> 4 : Row[X / 2] & 0x0F;
    case 8:
        return Row[X];
    case 16: {
        uint16_t value;
        std::memcpy(&value, Row + 2 * X, 2);
        return value;
    }
    case 24: {
        const uint8_t* p = Row + 3 * X;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    case 32: {
        uint32_t value;
        std::memcpy(&value, Row + 4 * X, 4);
        return value;
    }
    default:
        // An unknown depth reads as 0, and writing at one changes nothing.
        return 0;
    }
}

inline void WriteRawPixel(uint8_t* Row, int X, unsigned Bits, uint32_t Color) {
    switch (Bits) {
    case 1: {
        uint8_t bit = uint8_t(0x80 >> (X % 8));
        // Any nonzero colour sets the bit, not just an odd one.
        Row[X / 8] = Color ? Row[X / 8] | bit : Row[X / 8] & ~bit;
        break;
    }
    case 4: {
        uint8_t& pair = Row[X / 2];
        pair = X % 2 == 0 ? uint8_t((pair & 0x0F) | (Color & 15) << 4)
                          : uint8_t((pair & 0xF0) | (Color & 15));
        break;
    }
    case 8:
        Row[X] = uint8_t(Color);
        break;
    case 16: {
        uint16_t value = uint16_t(Color);
        std::memcpy(Row + 2 * X, &value, 2);
        break;
    }
    case 24: {
        uint8_t* p = Row + 3 * X;
        p[0] = uint8_t(Color);
        p[1] = uint8_t(Color >> 8);
        p[2] = uint8_t(Color >> 16);
        break;
    }
    case 32:
        std::memcpy(Row + 4 * X, &Color, 4);
        break;
    default:
        break;
    }
}
