#pragma once
#include "machine/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace standin::machine {

// Pixels that own their memory: what a decoder hands over. Rows are top row first and padded to
// four bytes, as device-independent bitmaps keep them; palettised formats carry their colours
// as 0x00RRGGBB.
struct Image {
    PixelFormat format;
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::vector<uint8_t> bits;
    std::vector<uint32_t> palette;

    // Sizes the pixel memory for width x height in format, zero-filled.
    void allocate(PixelFormat pixelFormat, int w, int h) {
        format = pixelFormat;
        width = w;
        height = h;
        pitch = int((format.rowBytes(w) + 3) & ~int64_t(3));
        bits.assign(size_t(pitch) * size_t(h), 0);
    }
    uint8_t* row(int y) { return bits.data() + size_t(y) * size_t(pitch); }
    const uint8_t* row(int y) const { return bits.data() + size_t(y) * size_t(pitch); }
    PixelBuffer view() { return {bits.data(), width, height, pitch, format}; }
};

} // namespace standin::machine
