#pragma once
#include <d3d/raster/Lighting.h>
#include <d3d/raster/RenderState.h>
#include <d3d/raster/Targets.h>
#include <d3d/raster/Texture.h>
#include <d3d/raster/Vertex.h>
#include <d3d/raster/Viewport.h>

#include <cstdint>
#include <optional>
#include <span>

namespace standin::d3d::raster {

// Everything a draw reads: the transforms, viewport, render states, lighting, the bound texture
// and the surfaces it draws into.
struct DrawState {
    Transforms transforms;
    Viewport viewport;
    RenderState render;
    Lighting lighting;
    std::optional<TextureView> texture;
    RenderTarget target;
    std::optional<DepthBuffer> depth;
};

enum class PrimitiveType {
    PointList,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan
};

// Draws untransformed vertices: transformed, lit with the state's lighting, clipped to the view
// volume, culled, then rasterised in the fill mode. With indices, the primitives take their
// vertices through them; a primitive with an index beyond the vertices is left out. Flat
// shading colours a triangle with its first vertex (the first after the centre in a fan).
void drawPrimitive(const DrawState& state, PrimitiveType type, std::span<const Vertex> vertices,
                   std::span<const uint16_t> indices = {});

// Draws transformed and lit vertices as they are, culled by their screen winding and kept to the
// viewport; their depths clamp to 0..1.
void drawPrimitive(const DrawState& state, PrimitiveType type, std::span<const TLVertex> vertices,
                   std::span<const uint16_t> indices = {});

} // namespace standin::d3d::raster
