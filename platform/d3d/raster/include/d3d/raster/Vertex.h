#pragma once
#include <cstdint>

namespace standin::d3d::raster {

// An untransformed vertex: position, normal and one texture coordinate pair, eight floats in the
// order of the 32-byte vertex record, so a vertex buffer's memory can be copied into it.
struct Vertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float tu = 0, tv = 0;
};
static_assert(sizeof(Vertex) == 32);

// A transformed and lit vertex: screen position, depth, 1/w, colours as 0xAARRGGBB, texture
// coordinates; the 32-byte layout of the transformed vertex record.
struct TLVertex {
    float sx = 0, sy = 0, sz = 0, rhw = 1;
    uint32_t diffuse = 0xFFFFFFFF;
    uint32_t specular = 0;
    float tu = 0, tv = 0;
};
static_assert(sizeof(TLVertex) == 32);

// Where a vertex lands: screen x and y in pixels, depth, and 1/w.
struct ScreenPosition {
    float x = 0, y = 0, z = 0, rhw = 0;
};

} // namespace standin::d3d::raster
