/*
 * Reads colours from a texture at given coordinates. A sample goes from coordinates to texel
 * positions, through the address mode to a raw pixel, and then through a codec or the palette to
 * ARGB; bilinear filtering blends four such colours. The view should pass usable before a sampler
 * is built on it, since sampling checks neither pointers nor sizes.
 */
#include <d3d/raster/Texture.h>

#include "PixelMemory.h"
#include "Rounding.h"

#include <algorithm>

namespace standin::d3d::raster {

bool TextureView::usable() const {
    const int bits = texels.format.bitsPerPixel;
    return texels.bits && texels.width > 0 && texels.height > 0 &&
           (bits == 8 ? palette != nullptr : bits == 16 || bits == 24 || bits == 32);
}

// codec_ is built from texels_, so texels_ must be declared before it in the class. A null codec_
// marks a palettised texture, and key_ stays empty unless keying is asked for.
TextureSampler::TextureSampler(const TextureView& texture, TextureFilter filter,
                               TextureAddress address, bool colourKeying)
    : texels_(texture.texels), palette_(texture.palette),
      codec_(texels_.format.palettised() ? nullptr : &ColourCodec::of(texels_.format)),
      filter_(filter), address_(address) {
    if (colourKeying) key_ = texture.colourKey;
}

uint32_t TextureSampler::decode(uint32_t raw) const {
    return codec_ ? codec_->toArgb(raw) : (*palette_)[raw & 0xFF];
}

// x and y must already have gone through wrapX and wrapY; there is no range check here.
uint32_t TextureSampler::raw(int x, int y) const {
    const int bytes = texels_.format.bytesPerPixel();
    return load(texels_.row(y) + x * bytes, bytes);
}

namespace {

int wrapInto(int i, int size, TextureAddress address) {
    if (address == TextureAddress::Clamp) return std::clamp(i, 0, size - 1);
    // For a power of two the mask also handles negative positions: -1 & 7 is 7. Other sizes need
    // the remainder corrected, as -1 % 6 is -1 and must become 5.
    if ((size & (size - 1)) == 0) return i & (size - 1);
    const int r = i % size;
    return r < 0 ? r + size : r;
}

// A texture coordinate in texels; far-off or invalid coordinates read at 0.
float toTexels(float coordinate, int size) {
    const float t = coordinate * float(size);
    // The limit keeps the later conversion to int in range, and NaN fails both comparisons.
    return t > -1e6f && t < 1e6f ? t : 0.0f;
}

uint32_t lerpChannels(uint32_t a, uint32_t b, uint32_t weight) { // weight of b in 0..256
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // Weight 256 gives b exactly, and 128 rounds to nearest: 0 and 255 at weight 128 give 128.
        // A channel cannot exceed 255, so nothing carries into its neighbour.
        out |= ((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
    }
    return out;
}

} // namespace

int TextureSampler::wrapX(int x) const {
    return wrapInto(x, texels_.width, address_);
}
int TextureSampler::wrapY(int y) const {
    return wrapInto(y, texels_.height, address_);
}

Texel TextureSampler::sample(float u, float v) const {
    const float fx = toTexels(u, texels_.width), fy = toTexels(v, texels_.height);
    const uint32_t nearest = raw(wrapX(floorToInt(fx)), wrapY(floorToInt(fy)));
    Texel t;
    // The key is compared with the undecoded pixel value of the nearest texel, in bilinear mode as
    // well.
    t.transparent = key_ && nearest >= key_->low && nearest <= key_->high;
    if (filter_ == TextureFilter::Point) {
        t.argb = decode(nearest);
        return t;
    }
    // Texel centres lie at halves. For fx = 2.75, gx is 2.25, so texel 2 gets three quarters and
    // texel 3 a quarter, with wx = 64.
    const float gx = fx - 0.5f, gy = fy - 0.5f;
    const int left = floorToInt(gx), top = floorToInt(gy);
    const uint32_t wx = uint32_t((gx - float(left)) * 256), wy = uint32_t((gy - float(top)) * 256);
    // Each neighbour is wrapped by itself, since the pair can straddle the border: in a width of
    // 64, texel 63 is paired with 0 when wrapping and with 63 when clamping.
    const int x0 = wrapX(left), x1 = wrapX(left + 1);
    const int y0 = wrapY(top), y1 = wrapY(top + 1);
    const uint32_t upper = lerpChannels(decode(raw(x0, y0)), decode(raw(x1, y0)), wx);
    const uint32_t lower = lerpChannels(decode(raw(x0, y1)), decode(raw(x1, y1)), wx);
    t.argb = lerpChannels(upper, lower, wy);
    return t;
}

} // namespace standin::d3d::raster
