#pragma once
#include <d3d/raster/Math.h>
#include <d3d/raster/Vertex.h>

#include <span>

namespace standin::d3d::raster {

// The screen rectangle the clip volume maps to, and that volume: x from clipX to
// clipX + clipWidth, y from clipY down to clipY - clipHeight; depths map to minZ..maxZ.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    float clipX = -1, clipY = 1, clipWidth = 2, clipHeight = 2;
    float minZ = 0, maxZ = 1;
};

// The three transforms of the fixed-function pipeline, applied as v x world x view x projection.
struct Transforms {
    Matrix world, view, projection;

    Matrix worldView() const { return world * view; }
    Matrix worldViewProjection() const { return world * view * projection; }
};

// A clip-space point on the screen: divide by w, then map the clip volume onto the viewport.
// Not clipped: a point behind the eye gets mirrored coordinates, w = 0 gives infinities.
ScreenPosition toScreen(const Viewport& viewport, Vector4 clip);

// The vertices of in through the three transforms onto the screen, as many as out holds.
void processVertices(const Transforms& transforms, const Viewport& viewport,
                     std::span<const Vertex> in, std::span<ScreenPosition> out);

} // namespace standin::d3d::raster
