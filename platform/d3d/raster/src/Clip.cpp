/*
 * Cuts triangles and segments to a volume bounded by seven planes, working in clip space before
 * any division by w. The constructor folds the viewport mapping into the plane coefficients, and
 * outcode turns a point's signed distances into a bit mask. The two clip functions visit only the
 * planes whose bits are in clipMask, so a plane left out of the mask is not applied. New corners
 * come from lerp, which moves position and attributes by the same fraction.
 */
#include <d3d/raster/Clip.h>

#include <algorithm>
#include <cmath>

namespace standin::d3d::raster {

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex r;
    r.position = {a.position.x + (b.position.x - a.position.x) * t,
                  a.position.y + (b.position.y - a.position.y) * t,
                  a.position.z + (b.position.z - a.position.z) * t,
                  a.position.w + (b.position.w - a.position.w) * t};
    for (int i = 0; i < Attributes::Count; ++i)
        r.attributes.value[i] =
            a.attributes.value[i] + (b.attributes.value[i] - a.attributes.value[i]) * t;
    return r;
}

ClipVolume::ClipVolume(const Viewport& vp) {
    // With x = 0, width = 640 and the default clip range, scale and offset are both 320: at w = 1,
    // clip x = -1 lands on 0 and x = 1 on 640. The y scale is negative because clip y grows
    // upwards.
    scaleX_ = double(vp.width) / vp.clipWidth;
    offsetX_ = vp.x - vp.clipX * scaleX_;
    scaleY_ = -double(vp.height) / vp.clipHeight;
    offsetY_ = vp.y + vp.clipY * double(vp.height) / vp.clipHeight;
    const double left = vp.x - guardBand, right = double(vp.x) + vp.width + guardBand;
    const double top = vp.y - guardBand, bottom = double(vp.y) + vp.height + guardBand;
    // The screen bounds are multiplied through by w, so each test is linear in the clip
    // coordinates and needs no division.
    planes_ = {{
        {0, 0, 1, 0, 0},                        // near: z >= 0
        {0, 0, -1, 1, 0},                       // far: z <= w
        {scaleX_, 0, 0, offsetX_ - left, 0},    // screen x >= left
        {-scaleX_, 0, 0, right - offsetX_, 0},  // screen x <= right
        {0, scaleY_, 0, offsetY_ - top, 0},     // screen y >= top
        {0, -scaleY_, 0, bottom - offsetY_, 0}, // screen y <= bottom
        {0, 0, 0, 1, -double(minimumW)},        // w >= minimumW
    }};
}

double ClipVolume::distance(int plane, Vector4 p) const {
    const Plane& q = planes_[plane];
    return q.x * p.x + q.y * p.y + q.z * p.z + q.w * p.w + q.constant;
}

namespace {

bool finite(Vector4 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.w);
}

} // namespace

uint32_t ClipVolume::outcode(Vector4 p) const {
    if (!finite(p)) return notFinite | ((1u << planeCount) - 1);
    uint32_t code = 0;
    // The negated comparison counts a NaN distance as outside.
    for (int i = 0; i < planeCount; ++i)
        if (!(distance(i, p) >= 0)) code |= 1u << i;
    return code;
}

double ClipVolume::winding(Vector4 a, Vector4 b, Vector4 c) const {
    auto sx = [&](Vector4 p) { return scaleX_ * p.x + offsetX_ * p.w; };
    auto sy = [&](Vector4 p) { return scaleY_ * p.y + offsetY_ * p.w; };
    const double ax = sx(a), ay = sy(a), aw = a.w;
    const double bx = sx(b), by = sy(b), bw = b.w;
    const double cx = sx(c), cy = sy(c), cw = c.w;
    // The determinant of the rows (screen x w, screen y w, w), which stays defined when a corner
    // has w = 0.
    return ax * (by * cw - bw * cy) - ay * (bx * cw - bw * cx) + aw * (bx * cy - by * cx);
}

ClipPolygon clipTriangle(const ClipVolume& volume, const ClipVertex& a, const ClipVertex& b,
                         const ClipVertex& c, uint32_t clipMask) {
    ClipPolygon polygon;
    if (clipMask & ClipVolume::notFinite) return polygon;
    polygon.vertex[0] = a;
    polygon.vertex[1] = b;
    polygon.vertex[2] = c;
    polygon.edge[0] = polygon.edge[1] = polygon.edge[2] = true;
    polygon.count = 3;
    // Each pass cuts what the previous plane left, so a polygon reduced below three corners ends
    // the loop early.
    for (int plane = 0; plane < ClipVolume::planeCount && polygon.count >= 3; ++plane) {
        if (!(clipMask & (1u << plane))) continue;
        ClipPolygon out;
        // Each plane adds at most one corner to a convex polygon; one that rounding has made
        // concave may ask for more, and is dropped.
        auto add = [&out](const ClipVertex& v, bool edge) {
            if (out.count == ClipPolygon::capacity) return false;
            out.vertex[out.count] = v;
            out.edge[out.count++] = edge;
            return true;
        };
        for (int i = 0; i < polygon.count; ++i) {
            const int j = (i + 1) % polygon.count;
            const ClipVertex& from = polygon.vertex[i];
            const ClipVertex& to = polygon.vertex[j];
            const double df = volume.distance(plane, from.position);
            const double dt = volume.distance(plane, to.position);
            // A corner exactly on the plane counts as inside. Distances 3 and -1 put the crossing
            // at 3 / (3 + 1) = 0.75 of the way; opposite sides guarantee a nonzero divisor.
            const bool fromInside = df >= 0, toInside = dt >= 0;
            if (fromInside && !add(from, polygon.edge[i])) return {};
            // Leaving: the next edge runs along the plane; entering: along the old edge.
            if (fromInside != toInside &&
                !add(lerp(from, to, float(df / (df - dt))), fromInside ? false : polygon.edge[i]))
                return {};
        }
        polygon = out;
    }
    // Finite corners can still interpolate to infinity, since the difference of two huge floats
    // may overflow.
    for (int i = 0; i < polygon.count; ++i)
        if (!finite(polygon.vertex[i].position)) return {};
    return polygon;
}

std::optional<std::array<ClipVertex, 2>> clipSegment(const ClipVolume& volume, const ClipVertex& a,
                                                     const ClipVertex& b, uint32_t clipMask) {
    if (clipMask & ClipVolume::notFinite) return std::nullopt;
    // The kept part is a parameter range along a to b, narrowed plane by plane; both new ends are
    // interpolated from the original ends.
    double enter = 0, leave = 1;
    for (int plane = 0; plane < ClipVolume::planeCount; ++plane) {
        if (!(clipMask & (1u << plane))) continue;
        const double da = volume.distance(plane, a.position);
        const double db = volume.distance(plane, b.position);
        const bool aInside = da >= 0, bInside = db >= 0;
        if (!aInside && !bInside) return std::nullopt;
        if (!aInside)
            enter = std::max(enter, da / (da - db));
        else if (!bInside)
            leave = std::min(leave, da / (da - db));
    }
    // The strict test also drops a segment that shrinks to a single point.
    if (!(enter < leave)) return std::nullopt;
    std::array<ClipVertex, 2> segment{lerp(a, b, float(enter)), lerp(a, b, float(leave))};
    if (!finite(segment[0].position) || !finite(segment[1].position)) return std::nullopt;
    return segment;
}

} // namespace standin::d3d::raster
