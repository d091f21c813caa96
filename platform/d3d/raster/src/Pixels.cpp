/*
 * Shades horizontal runs of pixels. makePixelContext gathers the state for one draw, narrows the
 * scissor to the buffers in use, and picks the drawSpan instance for the pixel size, depth size
 * and texturing. drawSpan then takes each pixel through depth test, texture stage, specular,
 * blending and storing, in that order. Colour levels are whole numbers from 0 to 255, held alpha
 * first. drawSpan checks no bounds itself, so a span must already lie inside the scissor.
 */
#include "Pixels.h"

#include "PixelMemory.h"

#include <algorithm>

namespace standin::d3d::raster {

namespace {

// a x b / 255, rounded, for a and b in 0..255.
inline uint32_t multiply(uint32_t a, uint32_t b) {
    // Replaces the division with shifts: 255 x 128 gives t = 32768, then (32768 + 128) >> 8 = 128.
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Channel i of 0xAARRGGBB: alpha, red, green, blue.
inline uint32_t channel(uint32_t argb, int i) {
    return (argb >> (24 - 8 * i)) & 0xFF;
}

// Works on one channel at a time. Disable passes the diffuse level through, and Add saturates at
// 255.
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

// Factors use 255 for one, to suit multiply. The colour factors return the level of the channel
// being blended, so they differ between channels.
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

// A quantity interpolated along a span in fixed point: it starts and ends at the span's first
// and last values, each clamped to 0..limit, and moves by a whole-number step that never
// overshoots the end, so no pixel needs clamping.
struct Ramp {
    int64_t value = 0, step = 0;

    Ramp(double first, double perPixel, int count, double limit, double scale) {
        // Clamped so that a value that is not a number becomes 0.
        auto fixed = [&](double v) {
            // Every comparison with NaN is false, which selects the 0.
            return int64_t((v > 0 ? (v < limit ? v : limit) : 0) * scale);
        };
        value = fixed(first);
        // Division truncates towards zero, so the ramp may stop short of its end but not pass it:
        // 0 to 10 over five pixels steps by 2 and ends at 8. A single pixel has no step, which
        // also avoids dividing by zero.
        if (count > 1) step = (fixed(first + perPixel * (count - 1)) - value) / (count - 1);
    }
};

// Four 32-bit lanes that add and shift together.
using Lanes = int32_t __attribute__((vector_size(16)));

// A colour level ramp in 1/65536 of a level.
Ramp levelRamp(float first, float perPixel, int count) {
    // The largest value, 255 x 65536, fits the signed 32-bit lanes.
    return Ramp(first, perPixel, count, 255, 65536);
}

template <int PixelBytes, int DepthBytes, bool Textured>
void drawSpan(const PixelContext& c, int y, int x0, int x1, const PixelValues& start,
              const PixelValues& step) {
    uint8_t* const pixels = c.target.row(y);
    uint8_t* const depths = DepthBytes ? c.depth.row(y) : nullptr;
    const int count = x1 - x0;
    // Copies of the context: pixel stores may alias it, locals stay in registers.
    const int depthShift = c.depthShift;
    const uint32_t depthMax = c.depthMax, depthPass = c.depthPass;
    // The bits of a depth word that hold depth; the others must survive a write.
    const uint32_t depthMask = depthMax << depthShift;
    const bool depthWrite = c.depthWrite, specularOn = c.specular, blendOn = c.blend;
    const ColourCodec* const codec = c.codec;

    // Depth in 1/65536 of the buffer's unit.
    const Ramp depthRamp(start.z, step.z, count, 1.0, double(depthMax) * 65536.0);
    // Needs 64 bits, since a 32-bit depth with 16 fraction bits takes 48.
    int64_t z = depthRamp.value;
    const int64_t dz = depthRamp.step;
    // Colour levels in 1/65536, four to a vector: alpha, red, green, blue; specular red, green,
    // blue in a second one, standing still while unused.
    Lanes colour, dColour, specular{}, dSpecular{};
    // The incoming colours are red, green, blue, alpha, while the lanes start with alpha.
    const int order[4] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        const Ramp ramp = levelRamp(start.colour[order[i]], step.colour[order[i]], count);
        colour[i] = int32_t(ramp.value);
        dColour[i] = int32_t(ramp.step);
    }
    for (int i = 1; i < 4; ++i) {
        const Ramp ramp =
            levelRamp(start.colour[3 + i], step.colour[3 + i], specularOn ? count : 1);
        specular[i] = int32_t(ramp.value);
        dSpecular[i] = int32_t(ramp.step);
    }
    float rhw = start.rhw, uw = start.uw, vw = start.vw;

    // All interpolated values advance in the loop header, so a pixel skipped by continue still
    // moves them on.
    for (int x = x0; x < x1; ++x, z += dz, colour += dColour, specular += dSpecular,
             rhw += step.rhw, uw += step.uw, vw += step.vw) {
        uint32_t depth = 0, word = 0;
        if constexpr (DepthBytes != 0) {
            // Adding half a unit rounds to nearest: 0x18000, which is 1.5, becomes 2.
            depth = uint32_t((z + 0x8000) >> 16);
            word = load<DepthBytes>(depths + x * DepthBytes);
            const uint32_t stored = (word >> depthShift) & depthMax;
            // Gives 0, 1 or 2, the number of the bit to look up in depthPass. LessEqual is binary
            // 011, so outcomes 0 and 1 pass.
            const int outcome = (depth >= stored) + (depth > stored); // nearer, equal, farther
            if (!((depthPass >> outcome) & 1)) continue;
        }
        const Lanes levels = colour >> 16;
        uint32_t argb[4] = {uint32_t(levels[0]), uint32_t(levels[1]), uint32_t(levels[2]),
                            uint32_t(levels[3])};
        if constexpr (Textured) {
            // Undoes the division by w at each pixel, which keeps textures correct in perspective:
            // uw = 0.25 with rhw = 0.5 gives u = 0.5.
            const float w = 1.0f / rhw;
            const Texel texel = c.sampler->sample(uw * w, vw * w);
            // A transparent texel leaves both the colour and the depth of the pixel untouched.
            if (texel.transparent) continue;
            const uint32_t diffuse[4] = {argb[0], argb[1], argb[2], argb[3]};
            auto arg = [&](TextureArg source, int i) {
                return source == TextureArg::Texture ? channel(texel.argb, i) : diffuse[i];
            };
            const TextureStage& st = c.stage;
            argb[0] = combine(st.alphaOp, arg(st.alphaArg1, 0), arg(st.alphaArg2, 0), diffuse[0]);
            for (int i = 1; i < 4; ++i)
                argb[i] =
                    combine(st.colourOp, arg(st.colourArg1, i), arg(st.colourArg2, i), diffuse[i]);
        }
        if (specularOn) {
            const Lanes highlight = specular >> 16;
            // Specular is added after texturing, so the texture does not tint it. Alpha, at index
            // 0, is left alone.
            for (int i = 1; i < 4; ++i) argb[i] = std::min(argb[i] + uint32_t(highlight[i]), 255u);
        }
        uint8_t* const target = pixels + x * PixelBytes;
        if (blendOn) {
            // A palette entry is given full alpha below, as an 8-bit pixel stores none.
            const uint32_t raw = load<PixelBytes>(target);
            const uint32_t dest =
                PixelBytes == 1 ? 0xFF000000 | c.palette->colour(uint8_t(raw)) : codec->toArgb(raw);
            // Saved because the loop overwrites argb[0] first, and the colour channels still need
            // the unblended alpha.
            const uint32_t sourceAlpha = argb[0];
            for (int i = 0; i < 4; ++i) {
                const uint32_t d = channel(dest, i);
                // Both factors are read before the channel is replaced. White at alpha 128 over
                // black, with SourceAlpha and InvSourceAlpha, gives 128 + 0; One with One can pass
                // 255, hence the limit.
                argb[i] = std::min(
                    multiply(argb[i], blendFactor(c.sourceBlend, argb[i], sourceAlpha, d)) +
                        multiply(d, blendFactor(c.destBlend, argb[i], sourceAlpha, d)),
                    255u);
            }
        }
        if constexpr (PixelBytes == 1)
            *target = c.palette->nearest(argb[1], argb[2], argb[3]);
        else
            store<PixelBytes>(target, codec->pack(argb[1], argb[2], argb[3], argb[0]));
        // Depth is stored only for pixels that reached this point, and bits outside the depth
        // field are put back from the word read earlier.
        if constexpr (DepthBytes != 0)
            if (depthWrite)
                store<DepthBytes>(depths + x * DepthBytes,
                                  (word & ~depthMask) | depth << depthShift);
    }
}

template <int PixelBytes, int DepthBytes> SpanFunction spanFor(bool textured) {
    return textured ? drawSpan<PixelBytes, DepthBytes, true>
                    : drawSpan<PixelBytes, DepthBytes, false>;
}

// Any depth size other than 2 or 4 bytes, including the 0 used when testing is off, selects a span
// without depth.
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

// Each bit stands for one outcome of the depth comparison in drawSpan, so NotEqual is 1 for nearer
// plus 4 for farther, which is 5.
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

std::optional<PixelContext> makePixelContext(const RenderTarget& target, const DepthBuffer* depth,
                                             const TextureView* texture, const RenderState& state,
                                             Rect viewport) {
    if (!target.usable()) return std::nullopt;
    PixelContext c;
    c.target = target.pixels;
    c.palette = target.palette;
    // Palettised targets go through the palette instead and leave the codec null.
    if (!target.pixels.format.palettised()) c.codec = &ColourCodec::of(target.pixels.format);
    c.scissor = intersect(viewport, {0, 0, target.pixels.width, target.pixels.height});
    int depthBytes = 0;
    if (state.zEnable && depth && depth->usable()) {
        c.depth = *depth;
        const machine::Channel field = machine::channelOf(depth->mask);
        c.depthShift = field.shift;
        // Shifting the mask down gives the largest depth: 0xFFFFFF00 with shift 8 gives 0xFFFFFF.
        c.depthMax = depth->mask >> field.shift;
        c.depthPass = passBits(state.zFunc);
        c.depthWrite = state.zWrite;
        // The depth buffer may be smaller than the target, and without this a span could run past
        // its rows.
        c.scissor = intersect(c.scissor, {0, 0, depth->width, depth->height});
        depthBytes = depth->bitsPerPixel / 8;
    }
    if (c.scissor.empty()) return std::nullopt;
    // Disabling the colour operation turns off the whole stage, including its alpha operation and
    // colour key.
    const bool textured =
        texture && texture->usable() && state.stage.colourOp != TextureOp::Disable;
    if (textured)
        c.sampler.emplace(*texture, state.stage.filter, state.stage.address, state.colourKey);
    c.stage = state.stage;
    c.specular = state.specular;
    c.blend = state.alphaBlend;
    c.sourceBlend = state.sourceBlend;
    c.destBlend = state.destBlend;
    // Chosen once per draw, so the pixel loop does not branch on formats.
    c.span = spanFor(target.pixels.format.bytesPerPixel(), depthBytes, textured);
    return c;
}

} // namespace standin::d3d::raster
