/*
 * Turns projected vertices into runs of pixels and hands each run to the span function held in
 * PixelContext. Every shape takes the same path: drawable refuses bad vertices, valuesOf lists the
 * quantities to interpolate, and toPixelValues packs the result for the span call. Triangle edges
 * are decided in whole 1/16 pixels, so neighbours agree exactly, while the interpolated values are
 * computed in doubles. The scissor is applied here, before a span is sent.
 */
#include "Rasterise.h"

#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace standin::d3d::raster {

// The perspective division happens in toScreen, so w must not be 0; a zero w gives an infinite
// rhw, which drawable refuses later.
ScreenVertex project(const Viewport& viewport, const ClipVertex& v) {
    const ScreenPosition p = toScreen(viewport, v.position);
    return {p.x, p.y, p.z, p.rhw, v.attributes};
}

namespace {

// A NaN coordinate fails the comparison with maxCoordinate and so is refused too. The bound also
// keeps the 64-bit edge products in fillTriangle from overflowing.
bool drawable(const ScreenVertex& v) {
    return std::fabs(v.x) <= maxCoordinate && std::fabs(v.y) <= maxCoordinate &&
           std::isfinite(v.z) && std::isfinite(v.rhw);
}

// The interpolated quantities of a vertex, in the order of PixelValues.
constexpr int valueCount = 4 + Attributes::Colours;

void valuesOf(const ScreenVertex& v, double out[valueCount]) {
    out[0] = v.z;
    out[1] = v.rhw;
    // Texture coordinates do not vary linearly on the screen, but u/w, v/w and 1/w do. They are
    // therefore interpolated multiplied by rhw, and dividing by the interpolated rhw gives them
    // back.
    out[2] = double(v.attributes.value[Attributes::U]) * v.rhw;
    out[3] = double(v.attributes.value[Attributes::V]) * v.rhw;
    for (int i = 0; i < Attributes::Colours; ++i) out[4 + i] = v.attributes.value[i];
}

PixelValues toPixelValues(const double in[valueCount]) {
    PixelValues p;
    p.z = in[0];
    p.rhw = float(in[1]);
    p.uw = float(in[2]);
    p.vw = float(in[3]);
    for (int i = 0; i < Attributes::Colours; ++i) p.colour[i] = float(in[4 + i]);
    return p;
}

bool insideScissor(const PixelContext& c, int x, int y) {
    return x >= c.scissor.left && x < c.scissor.right && y >= c.scissor.top && y < c.scissor.bottom;
}

// Sends a run of one pixel, so the step to a next pixel is left at its default.
void drawPixel(const PixelContext& c, int x, int y, const double values[valueCount]) {
    if (!insideScissor(c, x, y)) return;
    c.span(c, y, x, x + 1, toPixelValues(values), PixelValues{});
}

// Integer division truncates toward zero, so a negative n with a remainder needs one less: -7 / 16
// gives 0, corrected to -1.
int64_t floorDiv(int64_t n, int64_t d) { // d > 0
    const int64_t q = n / d;
    return q - (n % d != 0 && n < 0);
}
int64_t ceilDiv(int64_t n, int64_t d) {
    return -floorDiv(-n, d);
}

constexpr int subpixels = 16;

struct Corner {
    int64_t x, y; // in 1/16 pixel
};

// The first pixel column at or right of the edge from a to b (a above b) on pixel row y.
int64_t edgeColumn(Corner a, Corner b, int64_t y) {
    const int64_t dy = b.y - a.y;
    // Solves the edge for x at row y, with one rounding at the end. From (0, 0) to (32, 64) on row
    // 1 this is 512 / 1024, half a pixel, so column 1. b must lie strictly below a, or dy is not a
    // positive divisor.
    return ceilDiv(a.x * dy + (y * subpixels - a.y) * (b.x - a.x), dy * subpixels);
}

} // namespace

void fillTriangle(const PixelContext& c, const ScreenVertex& a, const ScreenVertex& b,
                  const ScreenVertex& d) {
    const ScreenVertex* v[3] = {&a, &b, &d};
    Corner corner[3];
    for (int i = 0; i < 3; ++i) {
        if (!drawable(*v[i])) return;
        corner[i] = {std::llround(double(v[i]->x) * subpixels),
                     std::llround(double(v[i]->y) * subpixels)};
    }
    const int64_t area = (corner[1].x - corner[0].x) * (corner[2].y - corner[0].y) -
                         (corner[2].x - corner[0].x) * (corner[1].y - corner[0].y);
    // Corners on one line enclose nothing and would make the determinant below zero. Either sign
    // passes, so both windings are filled.
    if (area == 0) return;

    // Planes of the values over the snapped triangle: value = v0 + dx (x - x0) + dy (y - y0).
    double values[3][valueCount], ddx[valueCount], ddy[valueCount];
    for (int i = 0; i < 3; ++i) valuesOf(*v[i], values[i]);
    const double x0 = double(corner[0].x) / subpixels, y0 = double(corner[0].y) / subpixels;
    const double x1 = double(corner[1].x) / subpixels - x0,
                 y1 = double(corner[1].y) / subpixels - y0;
    const double x2 = double(corner[2].x) / subpixels - x0,
                 y2 = double(corner[2].y) / subpixels - y0;
    // Each plane solves d1 = dx x1 + dy y1 and d2 = dx x2 + dy y2. With corners at (4, 0) and (0,
    // 4) from the first, d1 = 8 and d2 = 0 give dx = 32 / 16 = 2 and dy = 0.
    const double determinant = x1 * y2 - x2 * y1;
    for (int k = 0; k < valueCount; ++k) {
        const double d1 = values[1][k] - values[0][k], d2 = values[2][k] - values[0][k];
        ddx[k] = (d1 * y2 - d2 * y1) / determinant;
        ddy[k] = (d2 * x1 - d1 * x2) / determinant;
    }
    const PixelValues step = toPixelValues(ddx);

    // Corners from top to bottom; the long edge runs from the first to the last.
    std::sort(corner, corner + 3, [](Corner p, Corner q) { return p.y < q.y; });
    // The sort moved the corners alone. values, x0 and y0 still belong to vertex a, which is why
    // the planes are worked out before it.
    const Corner top = corner[0], middle = corner[1], bottom = corner[2];
    // Positive when the middle corner lies to the right of the long edge, as with (0, 0), (32,
    // 16), (0, 32).
    const bool longEdgeLeft =
        (middle.x - top.x) * (bottom.y - top.y) - (bottom.x - top.x) * (middle.y - top.y) > 0;
    // Rounding both ends up gives the top-left rule for rows: a triangle from y 24 to 64, in
    // sixteenths, covers rows 2 and 3, and row 4 on its bottom edge is left out.
    const int64_t firstRow = std::max<int64_t>(ceilDiv(top.y, subpixels), c.scissor.top);
    const int64_t endRow = std::min<int64_t>(ceilDiv(bottom.y, subpixels), c.scissor.bottom);
    for (int64_t y = firstRow; y < endRow; ++y) {
        const int64_t longX = edgeColumn(top, bottom, y);
        const int64_t shortX =
            y * subpixels < middle.y ? edgeColumn(top, middle, y) : edgeColumn(middle, bottom, y);
        const int64_t left = std::max<int64_t>(longEdgeLeft ? longX : shortX, c.scissor.left);
        const int64_t right = std::min<int64_t>(longEdgeLeft ? shortX : longX, c.scissor.right);
        if (left >= right) continue;
        // Evaluated at the clipped left end, so a scissor cut does not shift the values, and
        // afresh on each row, so errors do not build up downwards.
        double start[valueCount];
        for (int k = 0; k < valueCount; ++k)
            start[k] = values[0][k] + (double(left) - x0) * ddx[k] + (double(y) - y0) * ddy[k];
        c.span(c, int(y), int(left), int(right), toPixelValues(start), step);
    }
}

void drawLine(const PixelContext& c, const ScreenVertex& a, const ScreenVertex& b) {
    if (!drawable(a) || !drawable(b)) return;
    // Stepping along the longer axis leaves no gaps; a tie goes to x.
    const bool alongX = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    const double from = alongX ? a.x : a.y, to = alongX ? b.x : b.y;
    const double minorFrom = alongX ? a.y : a.x, minorTo = alongX ? b.y : b.x;
    // Ends round to the nearest pixel. A line from 2.4 to 5.6 has first 2 and last 6, and draws 2,
    // 3, 4 and 5. When both round to the same pixel nothing is drawn, which also keeps the
    // division by to - from away from zero.
    const int64_t first = floorToInt64(from + 0.5), last = floorToInt64(to + 0.5);
    if (first == last) return;
    double va[valueCount], vb[valueCount], values[valueCount];
    valuesOf(a, va);
    valuesOf(b, vb);
    const int64_t direction = last > first ? 1 : -1;
    for (int64_t i = first; i != last; i += direction) {
        // The rounded first pixel can lie before the start: pixel 2 of a line starting at 2.4
        // would give a negative t and values outside those of the two ends.
        const double t = std::clamp((double(i) - from) / (to - from), 0.0, 1.0);
        const int64_t minor = floorToInt64(minorFrom + (minorTo - minorFrom) * t + 0.5);
        for (int k = 0; k < valueCount; ++k) values[k] = va[k] + (vb[k] - va[k]) * t;
        drawPixel(c, int(alongX ? i : minor), int(alongX ? minor : i), values);
    }
}

void drawPoint(const PixelContext& c, const ScreenVertex& v) {
    if (!drawable(v)) return;
    double values[valueCount];
    valuesOf(v, values);
    // Halves round up, so x = 2.5 draws column 3.
    drawPixel(c, int(floorToInt64(v.x + 0.5)), int(floorToInt64(v.y + 0.5)), values);
}

} // namespace standin::d3d::raster
