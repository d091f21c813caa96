#pragma once
#include <d3d/raster/ColourCodec.h>
#include <d3d/raster/RenderState.h>
#include <d3d/raster/Targets.h>
#include <d3d/raster/Texture.h>

#include <optional>

namespace standin::d3d::raster {

// Attribute values at one pixel, or their change from one pixel to the next along a row:
// depth (0..1), 1/w, u/w and v/w (which interpolate linearly on the screen), and the colours.
struct PixelValues {
    double z = 0;
    float rhw = 0, uw = 0, vw = 0;
    float colour[7] = {};
};

struct PixelContext;
// Draws pixels x0..x1-1 of row y (already inside the scissor), the first with start.
using SpanFunction = void (*)(const PixelContext& context, int y, int x0, int x1,
                              const PixelValues& start, const PixelValues& step);

// Everything the pixel stage needs for one draw: where pixels go, which pass the depth test,
// how texture, specular and blending shape their colour, and the rectangle they may land in.
struct PixelContext {
    machine::PixelBuffer target;
    const ColourCodec* codec = nullptr;    // 16, 24 and 32-bit targets
    const PaletteMatch* palette = nullptr; // 8-bit targets
    DepthBuffer depth;                     // unused without depth testing
    int depthShift = 0;
    uint32_t depthMax = 0;
    uint32_t depthPass = 0; // bit 0: passes when nearer, bit 1: when equal, bit 2: when farther
    bool depthWrite = false;
    std::optional<TextureSampler> sampler;
    TextureStage stage;
    bool specular = false;
    bool blend = false;
    Blend sourceBlend = Blend::One, destBlend = Blend::Zero;
    Rect scissor;
    SpanFunction span = nullptr;
};

// The context for drawing into target (and depth, when depth is set) under state, clipped to
// the viewport rectangle; nothing when no pixel can be drawn.
std::optional<PixelContext> makePixelContext(const RenderTarget& target, const DepthBuffer* depth,
                                             const TextureView* texture, const RenderState& state,
                                             Rect viewport);

} // namespace standin::d3d::raster
