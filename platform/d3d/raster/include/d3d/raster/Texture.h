#pragma once
#include "machine/PixelFormat.h"
#include <d3d/raster/ColourCodec.h>

#include <array>
#include <cstdint>
#include <optional>

namespace standin::d3d::raster {

// Texels whose raw value lies in low..high are transparent while colour keying is on.
struct ColourKey {
    uint32_t low = 0, high = 0;
};

// A texture's memory: 8-bit texels index the palette (0xAARRGGBB, the alpha from the palette's
// alpha entries), 16- and 32-bit texels are direct colour under the format's masks; a format
// without an alpha mask is opaque.
struct TextureView {
    machine::PixelBuffer texels;
    const std::array<uint32_t, 256>* palette = nullptr;
    std::optional<ColourKey> colourKey;

    // Has texels the sampler can read.
    bool usable() const;
};

enum class TextureFilter { Point, Bilinear };
enum class TextureAddress { Wrap, Clamp };

struct Texel {
    uint32_t argb = 0;
    bool transparent = false; // the colour key matched the texel nearest the sample point
};

// Reads a texture at texture coordinates: texel i covers i/size..(i+1)/size, so its centre is at
// (i + 0.5)/size; coordinates beyond 0..1 wrap or clamp.
class TextureSampler {
public:
    TextureSampler(const TextureView& texture, TextureFilter filter, TextureAddress address,
                   bool colourKeying);

    Texel sample(float u, float v) const;
    // The colour of a raw texel value.
    uint32_t decode(uint32_t raw) const;

private:
    uint32_t raw(int x, int y) const;
    int wrapX(int x) const;
    int wrapY(int y) const;

    machine::PixelBuffer texels_;
    const std::array<uint32_t, 256>* palette_;
    const ColourCodec* codec_; // direct colour; null for palette indices
    TextureFilter filter_;
    TextureAddress address_;
    std::optional<ColourKey> key_;
};

} // namespace standin::d3d::raster
