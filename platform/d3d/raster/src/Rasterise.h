#pragma once
#include <d3d/raster/Clip.h>
#include "Pixels.h"

namespace standin::d3d::raster {

// A vertex on the screen: position in pixels (pixel centres at integer coordinates), depth in
// 0..1 (clamped when drawn), 1/w, and its attributes.
struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    Attributes attributes;
};

ScreenVertex project(const Viewport& viewport, const ClipVertex& v);

// Vertices must lie within maxCoordinate pixels of the origin; primitives with a vertex beyond
// it, or not a number, are not drawn.
constexpr float maxCoordinate = 1 << 20;

// Fills the pixels whose centres lie inside the triangle, by the top-left rule: a centre on a
// left or a horizontal top edge is inside, one on a right or a horizontal bottom edge is not, so
// triangles sharing an edge draw each of its pixels once. Corners snap to 1/16 pixel. Depth,
// 1/w and colours interpolate linearly on the screen, texture coordinates with perspective.
void fillTriangle(const PixelContext& context, const ScreenVertex& a, const ScreenVertex& b,
                  const ScreenVertex& c);

// The pixels of a line from a to b, one per step along the longer axis, the last one left out
// so that connected lines draw their joints once.
void drawLine(const PixelContext& context, const ScreenVertex& a, const ScreenVertex& b);

// The pixel whose centre is nearest to v.
void drawPoint(const PixelContext& context, const ScreenVertex& v);

} // namespace standin::d3d::raster
