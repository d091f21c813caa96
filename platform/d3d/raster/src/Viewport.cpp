/*
 * Maps clip-space positions to the screen by dividing by w and stretching the viewport's clip
 * window over its pixel rectangle.
 */
#include <d3d/raster/Viewport.h>

#include <algorithm>

namespace standin::d3d::raster {

// w must not be 0. Screen y grows downwards, hence clipY - y: with clipY 1, clipHeight 2 and
// height 480, y = 1 lands on row 0 and y = -1 on 480.
ScreenPosition toScreen(const Viewport& vp, Vector4 clip) {
    const float x = clip.x / clip.w, y = clip.y / clip.w, z = clip.z / clip.w;
    return {float(vp.x) + float(vp.width) * (x - vp.clipX) / vp.clipWidth,
            float(vp.y) + float(vp.height) * (vp.clipY - y) / vp.clipHeight,
            vp.minZ + z * (vp.maxZ - vp.minZ), 1.0f / clip.w};
}

void processVertices(const Transforms& transforms, const Viewport& viewport,
                     std::span<const Vertex> in, std::span<ScreenPosition> out) {
    const Matrix m = transforms.worldViewProjection();
    // Stops at the shorter span, so surplus elements of out stay untouched.
    const size_t n = std::min(in.size(), out.size());
    for (size_t i = 0; i < n; ++i)
        out[i] = toScreen(viewport, transformPoint({in[i].x, in[i].y, in[i].z}, m));
}

} // namespace standin::d3d::raster
