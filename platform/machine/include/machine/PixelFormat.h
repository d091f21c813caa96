#pragma once
#include <cstdint>

namespace standin::machine {

// How a pixel is stored: 1, 4 and 8 bits are palette indices; 16, 24 and 32 bits hold direct
// colour under channel masks. The one description every layer (display, GDI, blitters,
// rasteriser, host) uses.
struct PixelFormat {
    int bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;

    static PixelFormat indexed(int bits) { return {bits, 0, 0, 0, 0}; }
    static PixelFormat rgb565() { return {16, 0xF800, 0x07E0, 0x001F, 0}; }
    static PixelFormat rgb555() { return {16, 0x7C00, 0x03E0, 0x001F, 0}; }
    static PixelFormat bgr24() { return {24, 0xFF0000, 0x00FF00, 0x0000FF, 0}; }
    static PixelFormat xrgb32() { return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0}; }

    bool palettised() const { return bitsPerPixel <= 8; }
    // Whole bytes a pixel takes; 0 below 8 bits.
    int bytesPerPixel() const { return bitsPerPixel / 8; }
    // Bytes of one row of width pixels, unpadded.
    int64_t rowBytes(int64_t width) const { return (width * bitsPerPixel + 7) / 8; }

    bool operator==(const PixelFormat&) const = default;
};

// Shift and width of a channel mask (0, 0 for an empty mask).
struct Channel {
    int shift = 0;
    int bits = 0;
};
Channel channelOf(uint32_t mask);

// A direct-colour raw value to 0x00RRGGBB; narrow channels widen by repeating their top bits,
// so full intensity stays full.
uint32_t rawToRgb(const PixelFormat& format, uint32_t raw);
// 0x00RRGGBB to a direct-colour raw value; channels narrow by dropping low bits. For every raw
// value r, rgbToRaw(rawToRgb(r)) == r.
uint32_t rgbToRaw(const PixelFormat& format, uint32_t rgb);

// The raw value of pixel x of a row (any depth; 1 and 4 bits are most significant first).
uint32_t readPixel(const PixelFormat& format, const uint8_t* row, int x);
void writePixel(const PixelFormat& format, uint8_t* row, int x, uint32_t raw);

// A view of pixel memory: rows of pitch bytes, top row first.
struct PixelBuffer {
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    PixelFormat format;

    uint8_t* row(int y) const { return bits + int64_t(y) * pitch; }
};

} // namespace standin::machine
