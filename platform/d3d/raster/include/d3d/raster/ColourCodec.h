#pragma once
#include "machine/PixelFormat.h"

#include <array>
#include <cstdint>

namespace standin::d3d::raster {

// Table-driven conversions between direct-colour raw pixels (16, 24 or 32 bits under masks) and
// 8-bit channels, giving exactly the machine's rawToRgb and rgbToRaw; alpha converts the same
// way under the alpha mask. A format without alpha reads as opaque.
class ColourCodec {
public:
    // The codec of a format, built once per format and kept.
    static const ColourCodec& of(const machine::PixelFormat& format);

    uint32_t toArgb(uint32_t raw) const {
        const uint32_t a = opaque_ ? 0xFF : channel(0, raw);
        return a << 24 | channel(1, raw) << 16 | channel(2, raw) << 8 | channel(3, raw);
    }
    uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) const {
        return pack_[0][a] | pack_[1][r] | pack_[2][g] | pack_[3][b];
    }

    const machine::PixelFormat& format() const { return format_; }

private:
    explicit ColourCodec(const machine::PixelFormat& format);

    uint32_t channel(int i, uint32_t raw) const { return widen_[i][(raw >> shift_[i]) & mask_[i]]; }

    machine::PixelFormat format_;
    bool opaque_;
    int shift_[4]; // alpha, red, green, blue
    uint32_t mask_[4];
    std::array<uint8_t, 256> widen_[4];
    std::array<uint32_t, 256> pack_[4];
};

} // namespace standin::d3d::raster
