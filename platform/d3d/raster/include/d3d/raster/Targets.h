#pragma once
#include "machine/PixelFormat.h"

#include <array>
#include <cstdint>
#include <vector>

namespace standin::d3d::raster {

// A rectangle of pixels: left and top inside, right and bottom outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
};
Rect intersect(Rect a, Rect b);

// The colours of an 8-bit target's palette (0x00RRGGBB) and, for each colour, the nearest
// entry: colours are matched at 5 bits a channel, by the smallest squared distance, the
// lowest index on a tie.
class PaletteMatch {
public:
    explicit PaletteMatch(const std::array<uint32_t, 256>& colours);

    uint8_t nearest(uint32_t r, uint32_t g, uint32_t b) const {
        return table_[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
    }
    uint32_t colour(uint8_t index) const { return colours_[index]; }

private:
    std::array<uint32_t, 256> colours_;
    std::vector<uint8_t> table_;
};

// Where pixels go: 8-bit targets need the palette match, 16, 24 and 32 bits are direct colour.
struct RenderTarget {
    machine::PixelBuffer pixels;
    const PaletteMatch* palette = nullptr;

    bool usable() const;
};

// A depth buffer of 16 or 32-bit words; the depth sits under mask, one run of bits (0 near ..
// the full value far), bits outside it are kept.
struct DepthBuffer {
    uint8_t* bits = nullptr;
    int width = 0, height = 0, pitch = 0;
    int bitsPerPixel = 16;
    uint32_t mask = 0xFFFF;

    uint8_t* row(int y) const { return bits + int64_t(y) * pitch; }
    bool usable() const;
};

// The depth word for z (0..1, clamped): z x the mask's full value, rounded, under the mask.
uint32_t depthValue(const DepthBuffer& depth, float z);

// Fills the part of area inside the target with the colour 0xAARRGGBB (the alpha where the
// target has an alpha channel).
void clearTarget(const RenderTarget& target, Rect area, uint32_t argb);
// Fills the part of area inside the depth buffer with depth z (0..1, clamped).
void clearDepth(const DepthBuffer& depth, Rect area, float z);

} // namespace standin::d3d::raster
