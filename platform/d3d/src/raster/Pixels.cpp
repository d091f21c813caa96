/*
 * Draws horizontal runs of pixels with depth test, texturing, specular, blending and depth write.
 * makePixelContext turns the render state into a PixelContext once and picks a drawSpan instance
 * for the pixel size, depth size and texturing, so the pixel loop need not decide these again. The
 * context's span function is then called with start values and steps for each run. drawSpan does
 * no clipping of its own, so runs must lie within the context's scissor.
 */
#include "raster/Pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace raster {

// load and store copy the first bytes of a uint32_t, which are its low bytes only in this byte
// order.
static_assert(std::endian::native == std::endian::little, "pixels are stored little-endian");

namespace {

template <int Bytes> uint32_t load(const uint8_t* p) {
    // Zeroed first because fewer than four bytes may be copied: the three bytes 11 22 33 (hex)
    // give 0x00332211.
    uint32_t v = 0;
    std::memcpy(&v, p, Bytes);
    return v;
}

template <int Bytes> void store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, Bytes);
}

// a x b / 255, rounded, for a and b in 0..255.
inline uint32_t multiply(uint32_t a, uint32_t b) {
    // Avoids a division: 255 x 255 gives t = 65153, then (65153 + 254) >> 8 = 255, so full times
    // full stays full.
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t channel(uint32_t argb, int i) {
    return (argb >> (24 - 8 * i)) & 0xFF;
} // a r g b

// Works on one channel at a time. Disable passes the diffuse value through, and Add stops at 255,
// so 200 + 100 gives 255.
uint32_t combine(TextureOp op, uint32_t arg1, uint32_t arg2, uint32_t diffuse) {
    switch (op) {
    case TextureOp::Disable:
        return diffuse;
    case TextureOp::SelectArg1:
        return arg1;
    case TextureOp::SelectArg2:
        return arg2;
    case TextureOp::Modulate:
        return multiply(arg1, arg2);
    case TextureOp::Add:
        return std::min(arg1 + arg2, 255u);
    }
    return diffuse;
}

// Factors run from 0 to 255, with 255 standing for one, to suit multiply.
uint32_t blendFactor(Blend f, uint32_t source, uint32_t sourceAlpha, uint32_t dest) {
    switch (f) {
    case Blend::Zero:
        return 0;
    case Blend::One:
        return 255;
    case Blend::SourceColour:
        return source;
    case Blend::InvSourceColour:
        return 255 - source;
    case Blend::SourceAlpha:
        return sourceAlpha;
    case Blend::InvSourceAlpha:
        return 255 - sourceAlpha;
    case Blend::DestColour:
        return dest;
    case Blend::InvDestColour:
        return 255 - dest;
    }
    return 0;
}

int32_t toFixed(float v, float limit) {
    return int32_t(std::clamp(v, -limit, limit) * 65536.0f);
}

// Draws x0 up to but not including x1; start holds the values at x0 and step the change per pixel.
// With DepthBytes 0 the depth code is compiled out and the depth pointer stays null.
template <int PixelBytes, int DepthBytes, bool Textured>
void drawSpan(const PixelContext& c, int y, int x0, int x1, const PixelValues& start,
              const PixelValues& step) {
    uint8_t* pixels = c.target.row(y);
    uint8_t* depths = DepthBytes ? c.depth.row(y) : nullptr;
    // Depth in 1/65536 steps of the buffer's unit, colours in 1/65536 of a level. Steps are
    // bounded by what a span of two or more pixels can change.
    const double depthScale = double(c.depthMax) * 65536.0;
    // Needs 64 bits: a 24-bit depth scaled by 65536 takes 40. With depthMax 65535, a start of 0.5
    // becomes 2147450880.
    int64_t z = int64_t(std::clamp(start.z, 0.0, 1.0) * depthScale);
    const int64_t dz = int64_t(std::clamp(step.z, -1.0, 1.0) * depthScale);
    const int64_t zLimit = int64_t(c.depthMax) << 16;
    int32_t colour[7], dColour[7];
    for (int i = 0; i < 7; ++i) {
        // Entries 0 to 2 are red, green and blue, 3 is alpha and 4 to 6 are the specular colour.
        // Steps may be negative, so only the start is held at zero or above.
        colour[i] = toFixed(std::max(start.colour[i], 0.0f), 255);
        dColour[i] = toFixed(step.colour[i], 255);
    }
    float rhw = start.rhw, uw = start.uw, vw = start.vw;

    auto pixel = [&](int x) {
        uint32_t depth = 0, word = 0;
        if constexpr (DepthBytes != 0) {
            // Clamped because stepping can drift past either end, then rounded to nearest:
            // 2147450880 gives 32768.
            depth = uint32_t((std::clamp(z, int64_t(0), zLimit) + 0x8000) >> 16);
            word = load<DepthBytes>(depths + x * DepthBytes);
            const uint32_t stored = (word >> c.depthShift) & c.depthMax;
            // The outcome picks a bit of depthPass: 0 for nearer, 1 for equal, 2 for farther,
            // matching passBits.
            const int outcome = depth < stored ? 0 : depth == stored ? 1 : 2;
            if (!((c.depthPass >> outcome) & 1)) return;
        }
        uint32_t argb[4]; // a r g b
        auto level = [&](int i) { return uint32_t(std::clamp(colour[i] >> 16, 0, 255)); };
        argb[0] = level(3);
        argb[1] = level(0);
        argb[2] = level(1);
        argb[3] = level(2);
        if constexpr (Textured) {
            // u/w, v/w and 1/w change evenly across the screen but u and v do not, so the division
            // is made at each pixel.
            const float w = 1.0f / rhw;
            const Texel texel = c.sampler->sample(uw * w, vw * w);
            // Leaves before the depth write, so a transparent texel does not hide what is drawn
            // behind it later.
            if (texel.transparent) return;
            // Copied because the stage overwrites argb, while its arguments must still see the
            // untextured colour.
            const uint32_t diffuse[4] = {argb[0], argb[1], argb[2], argb[3]};
            auto arg = [&](TextureArg a, int i) {
                return a == TextureArg::Texture ? channel(texel.argb, i) : diffuse[i];
            };
            const TextureStage& s = c.stage;
            argb[0] = combine(s.alphaOp, arg(s.alphaArg1, 0), arg(s.alphaArg2, 0), diffuse[0]);
            for (int i = 1; i < 4; ++i)
                argb[i] =
                    combine(s.colourOp, arg(s.colourArg1, i), arg(s.colourArg2, i), diffuse[i]);
        }
        // Added after texturing so the texture does not tint the highlight; alpha is left alone.
        if (c.specular)
            for (int i = 1; i < 4; ++i) argb[i] = std::min(argb[i] + level(3 + i), 255u);
        uint8_t* target = pixels + x * PixelBytes;
        if (c.blend) {
            const uint32_t raw = load<PixelBytes>(target);
            const uint32_t dest = PixelBytes == 1 ? 0xFF000000 | c.palette->colour(uint8_t(raw))
                                                  : c.codec->toArgb(raw);
            // The loop blends alpha first and overwrites argb[0], so the colour channels need this
            // copy. With source 200, alpha 128, destination 100 and the usual alpha blend, a
            // channel becomes 100 + 50 = 150.
            const uint32_t sourceAlpha = argb[0];
            for (int i = 0; i < 4; ++i) {
                const uint32_t d = channel(dest, i);
                argb[i] = std::min(
                    multiply(argb[i], blendFactor(c.sourceBlend, argb[i], sourceAlpha, d)) +
                        multiply(d, blendFactor(c.destBlend, argb[i], sourceAlpha, d)),
                    255u);
            }
        }
        if constexpr (PixelBytes == 1)
            *target = c.palette->nearest(argb[1], argb[2], argb[3]);
        else
            store<PixelBytes>(target, c.codec->pack(argb[1], argb[2], argb[3], argb[0]));
        if constexpr (DepthBytes != 0) {
            if (c.depthWrite) {
                // Bits of the word outside the depth field are written back unchanged.
                const uint32_t mask = c.depthMax << c.depthShift;
                store<DepthBytes>(depths + x * DepthBytes, (word & ~mask) | depth << c.depthShift);
            }
        }
    };

    // An early return in pixel ends only that pixel, so the values still step on for the next one.
    for (int x = x0; x < x1; ++x) {
        pixel(x);
        z += dz;
        for (int i = 0; i < 7; ++i) colour[i] += dColour[i];
        if constexpr (Textured) {
            rhw += step.rhw;
            uw += step.uw;
            vw += step.vw;
        }
    }
}

template <int PixelBytes, int DepthBytes> SpanFunction spanFor(bool textured) {
    return textured ? drawSpan<PixelBytes, DepthBytes, true>
                    : drawSpan<PixelBytes, DepthBytes, false>;
}

template <int PixelBytes> SpanFunction spanFor(int depthBytes, bool textured) {
    switch (depthBytes) {
    case 2:
        return spanFor<PixelBytes, 2>(textured);
    case 4:
        return spanFor<PixelBytes, 4>(textured);
    default:
        return spanFor<PixelBytes, 0>(textured);
    }
}

SpanFunction spanFor(int pixelBytes, int depthBytes, bool textured) {
    switch (pixelBytes) {
    case 1:
        return spanFor<1>(depthBytes, textured);
    case 2:
        return spanFor<2>(depthBytes, textured);
    case 3:
        return spanFor<3>(depthBytes, textured);
    default:
        return spanFor<4>(depthBytes, textured);
    }
}

// Bit 0 lets nearer pixels pass, bit 1 equal ones and bit 2 farther ones: LessEqual is 1 + 2 = 3.
uint32_t passBits(CompareFunc f) {
    switch (f) {
    case CompareFunc::Never:
        return 0;
    case CompareFunc::Less:
        return 1;
    case CompareFunc::Equal:
        return 2;
    case CompareFunc::LessEqual:
        return 3;
    case CompareFunc::Greater:
        return 4;
    case CompareFunc::NotEqual:
        return 5;
    case CompareFunc::GreaterEqual:
        return 6;
    case CompareFunc::Always:
        return 7;
    }
    return 0;
}

} // namespace

// Returns nothing when the target is unusable or no pixel is left to draw, so callers must test
// the result before using its span.
std::optional<PixelContext> makePixelContext(const RenderTarget& target, const DepthBuffer* depth,
                                             const TextureView* texture, const RenderState& state,
                                             Rect viewport) {
    if (!target.usable()) return std::nullopt;
    PixelContext c;
    c.target = target.pixels;
    c.palette = target.palette;
    if (!target.pixels.format.palettised()) c.codec = &ColourCodec::of(target.pixels.format);
    c.scissor = intersect(viewport, {0, 0, target.pixels.width, target.pixels.height});
    int depthBytes = 0;
    // Without a usable, enabled depth buffer depthBytes stays 0, which turns off depth writes too,
    // whatever zWrite says.
    if (state.zEnable && depth && depth->usable()) {
        c.depth = *depth;
        const machine::Channel field = machine::channelOf(depth->mask);
        c.depthShift = field.shift;
        // The field's largest value: a mask of 0xFFFFFF00 with shift 8 gives 0xFFFFFF.
        c.depthMax = depth->mask >> field.shift;
        c.depthPass = passBits(state.zFunc);
        c.depthWrite = state.zWrite;
        // The depth buffer may be smaller than the target, and drawSpan indexes both with the same
        // x and y.
        c.scissor = intersect(c.scissor, {0, 0, depth->width, depth->height});
        depthBytes = depth->bitsPerPixel / 8;
    }
    if (c.scissor.empty()) return std::nullopt;
    // A disabled colour operation switches off the whole stage, the alpha operation included.
    const bool textured =
        texture && texture->usable() && state.stage.colourOp != TextureOp::Disable;
    if (textured)
        c.sampler.emplace(*texture, state.stage.filter, state.stage.address, state.colourKey);
    c.stage = state.stage;
    c.specular = state.specular;
    c.blend = state.alphaBlend;
    c.sourceBlend = state.sourceBlend;
    c.destBlend = state.destBlend;
    c.span = spanFor(target.pixels.format.bytesPerPixel(), depthBytes, textured);
    return c;
}

} // namespace raster
