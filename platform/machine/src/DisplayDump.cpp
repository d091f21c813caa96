/*
 * Saves a rectangle of the visible display surface as an uncompressed 24-bit BMP. The rectangle is
 * first cut to the screen, then the whole file is built in memory from little-endian header fields
 * and converted pixels, and only then written in one call. The result is true only when every byte
 * was accepted and the close succeeded.
 */
#include "machine/DisplayDump.h"

#include "machine/Display.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace machine {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

bool writeDisplayBmp(const std::string& path, Display& display, int x, int y, int width,
                     int height) {
    const PixelBuffer screen = display.visibleSurface();
    const int left = std::clamp(x, 0, screen.width), top = std::clamp(y, 0, screen.height);
    // The right edge is counted from the uncut x, so x = -10 with width 30 gives columns 0 to 19,
    // not 0 to 29.
    const int right = std::clamp(x + std::max(width, 0), left, screen.width);
    const int bottom = std::clamp(y + std::max(height, 0), top, screen.height);
    const int w = right - left, h = bottom - top;
    // BMP rows are padded to a multiple of four bytes: w = 5 needs 15 and takes 16.
    const uint32_t rowBytes = (uint32_t(w) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * uint32_t(h);

    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(w));
    put32(out, uint32_t(h)); // bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int row = bottom - 1; row >= top; --row) {
        const uint8_t* src = screen.row(row);
        for (int col = left; col < right; ++col) {
            const uint32_t rgb = display.rgbOf(readPixel(screen.format, src, col));
            // BMP stores blue, green, red, and blue is the low byte of rgb.
            out.push_back(uint8_t(rgb));
            out.push_back(uint8_t(rgb >> 8));
            out.push_back(uint8_t(rgb >> 16));
        }
        for (uint32_t pad = uint32_t(w) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose writes out what stdio still buffers, so a late disk error shows here. It runs before
    // written is tested, which closes the file after a short write too.
    return std::fclose(f) == 0 && written;
}

} // namespace machine
