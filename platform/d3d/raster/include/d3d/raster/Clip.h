#pragma once
#include <d3d/raster/Math.h>
#include <d3d/raster/Viewport.h>

#include <array>
#include <cstdint>
#include <optional>

namespace standin::d3d::raster {

// What a vertex carries besides its position: diffuse colour (r, g, b, a), specular colour
// (r, g, b), channels in 0..255, and the texture coordinates.
struct Attributes {
    enum { R, G, B, A, SpecularR, SpecularG, SpecularB, U, V, Count };
    static constexpr int Colours = 7;
    std::array<float, Count> value{};
};

struct ClipVertex {
    Vector4 position; // clip space
    Attributes attributes;
};

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t);

// The space a primitive may occupy before it is rasterised: depths between the near plane
// (z = 0) and the far plane (z = w), x and y within a guard band of guardBand pixels around the
// viewport, so that the rasteriser's fixed-point coordinates stay small, and w no smaller than
// minimumW, so that the division by w stays finite. The rasteriser clips to the viewport itself,
// pixel by pixel, so only the near and far planes change what is drawn.
class ClipVolume {
public:
    static constexpr float guardBand = 8192;
    static constexpr float minimumW = 1e-6f;
    static constexpr int planeCount = 7;
    // Added to the outcode of a point with a coordinate that is not a finite number (besides
    // every plane's bit): primitives with such a corner are neither clipped nor drawn.
    static constexpr uint32_t notFinite = 1u << planeCount;

    explicit ClipVolume(const Viewport& viewport);

    // One bit per plane the point lies outside of.
    uint32_t outcode(Vector4 p) const;

    // Twice the signed screen area of the triangle times w0 w1 w2, from clip-space corners: its
    // sign is the screen winding (positive clockwise, y down) for triangles in front of the eye,
    // and stays the true facing for triangles that reach behind it.
    double winding(Vector4 a, Vector4 b, Vector4 c) const;

    // Signed distance from the plane, positive inside; in double, so that no float
    // coordinate overflows it.
    double distance(int plane, Vector4 p) const;

private:
    // Inside where x p.x + y p.y + z p.z + w p.w + constant >= 0.
    struct Plane {
        double x, y, z, w, constant;
    };
    std::array<Plane, planeCount> planes_;
    // Screen x w = sx.x x + sx.w w, screen y w = sy.y y + sy.w w.
    double scaleX_, offsetX_, scaleY_, offsetY_;
};

// A convex polygon from clipping a triangle; edge[i] tells whether the edge from vertex i to
// vertex i + 1 (cyclic) lies on an edge of the triangle, not on a clip plane.
struct ClipPolygon {
    static constexpr int capacity = 3 + ClipVolume::planeCount;
    std::array<ClipVertex, capacity> vertex;
    std::array<bool, capacity> edge{};
    int count = 0;
};

// The part of the triangle inside the planes of clipMask (an outcode mask); fewer than 3
// vertices when nothing is left, when a corner is not finite, and when rounding in extreme
// coordinates would make the polygon outgrow its capacity.
ClipPolygon clipTriangle(const ClipVolume& volume, const ClipVertex& a, const ClipVertex& b,
                         const ClipVertex& c, uint32_t clipMask);

// The part of the segment inside the planes of clipMask, if any; none when an end is not
// finite.
std::optional<std::array<ClipVertex, 2>> clipSegment(const ClipVolume& volume, const ClipVertex& a,
                                                     const ClipVertex& b, uint32_t clipMask);

} // namespace standin::d3d::raster
