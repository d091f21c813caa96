/*
 * Turns a stream of vertices into triangles, lines and points for the rasteriser. Untransformed
 * vertices are lit and moved to clip space, then culled, clipped and projected by ClippedRenderer;
 * vertices already on the screen go to ScreenRenderer without lighting or clipping to the view
 * volume. Both routes build a PixelContext first and stop if there is none. drawStream sits
 * between forEachPrimitive, which knows only stream positions, and the renderer, which knows only
 * vertex numbers.
 */
#include <d3d/raster/Draw.h>

#include <d3d/raster/Clip.h>
#include "Rasterise.h"

#include <vector>

namespace standin::d3d::raster {

namespace {

// Calls triangle(i0, i1, i2), line(i0, i1) and point(i0) with positions in the vertex stream.
// A triangle's first position is its flat-shading vertex; strips keep the winding of their
// first triangle.
template <class Triangle, class Line, class Point>
void forEachPrimitive(PrimitiveType type, size_t count, Triangle triangle, Line line, Point point) {
    switch (type) {
    case PrimitiveType::PointList:
        for (size_t i = 0; i < count; ++i) point(i);
        break;
    case PrimitiveType::LineList:
        // A leftover vertex is dropped. The bound adds to i because count is unsigned, and count -
        // 1 would wrap for an empty stream.
        for (size_t i = 0; i + 1 < count; i += 2) line(i, i + 1);
        break;
    case PrimitiveType::LineStrip:
        for (size_t i = 0; i + 1 < count; ++i) line(i, i + 1);
        break;
    case PrimitiveType::TriangleList:
        for (size_t i = 0; i + 2 < count; i += 3) triangle(i, i + 1, i + 2);
        break;
    case PrimitiveType::TriangleStrip:
        // Each odd triangle swaps its last two corners to undo the strip's alternating winding:
        // positions 1, 2, 3 are drawn as 1, 3, 2.
        for (size_t i = 0; i + 2 < count; ++i)
            if (i % 2 == 0)
                triangle(i, i + 1, i + 2);
            else
                triangle(i, i + 2, i + 1);
        break;
    case PrimitiveType::TriangleFan:
        // The shared centre goes last so that flat shading takes its colour from vertex i. The
        // order 1, 2, 0 is a rotation of 0, 1, 2, so the winding is unchanged.
        for (size_t i = 1; i + 1 < count; ++i) triangle(i, i + 1, 0);
        break;
    }
}

// A winding of exactly zero is not culled in either mode.
bool culled(CullMode mode, double winding) {
    return (mode == CullMode::CounterClockwise && winding < 0) ||
           (mode == CullMode::Clockwise && winding > 0);
}

// Replaces the leading Colours attributes and leaves those after them as they were.
void takeColours(ScreenVertex& v, const Attributes& from) {
    for (int i = 0; i < Attributes::Colours; ++i) v.attributes.value[i] = from.value[i];
}

// Levels stay in 0..255 here, unlike the 0..1 channels of Colour. The top byte of specular is not
// carried along.
Attributes attributesOf(uint32_t diffuse, uint32_t specular, float u, float v) {
    Attributes a;
    a.value[Attributes::R] = float((diffuse >> 16) & 0xFF);
    a.value[Attributes::G] = float((diffuse >> 8) & 0xFF);
    a.value[Attributes::B] = float(diffuse & 0xFF);
    a.value[Attributes::A] = float(diffuse >> 24);
    a.value[Attributes::SpecularR] = float((specular >> 16) & 0xFF);
    a.value[Attributes::SpecularG] = float((specular >> 8) & 0xFF);
    a.value[Attributes::SpecularB] = float(specular & 0xFF);
    a.value[Attributes::U] = u;
    a.value[Attributes::V] = v;
    return a;
}

// Where a primitive's vertices come from: the stream itself, or the stream through indices.
class VertexStream {
public:
    VertexStream(size_t vertexCount, std::span<const uint16_t> indices)
        : vertexCount_(vertexCount), indices_(indices) {}

    // An empty index span means the draw has no indices, so positions are vertex numbers.
    size_t length() const { return indices_.empty() ? vertexCount_ : indices_.size(); }
    // The vertex at a stream position; false when the index lies beyond the vertices.
    bool vertex(size_t position, size_t& out) const {
        out = indices_.empty() ? position : indices_[position];
        return out < vertexCount_;
    }

private:
    size_t vertexCount_;
    std::span<const uint16_t> indices_;
};

// Fills or outlines a convex polygon on the screen; wireframe draws the edges marked as the
// primitive's own.
void rasterisePolygon(const PixelContext& c, FillMode fill, const ScreenVertex* v,
                      const bool* ownEdge, int count) {
    if (fill == FillMode::Solid) {
        // A fan around v[0] covers the polygon because it is convex; five corners give three
        // triangles.
        for (int i = 1; i + 1 < count; ++i) fillTriangle(c, v[0], v[i], v[i + 1]);
        return;
    }
    // Edge i runs from corner i to the next, and the remainder closes the outline from the last
    // corner to the first.
    for (int i = 0; i < count; ++i)
        if (ownEdge[i]) drawLine(c, v[i], v[(i + 1) % count]);
}

Rect rectOf(const Viewport& vp) {
    return {vp.x, vp.y, vp.x + vp.width, vp.y + vp.height};
}

std::optional<PixelContext> contextFor(const DrawState& s) {
    return makePixelContext(s.target, s.depth ? &*s.depth : nullptr,
                            s.texture ? &*s.texture : nullptr, s.render, rectOf(s.viewport));
}

// Draws primitives of clip-space vertices.
class ClippedRenderer {
public:
    // Keeps references to the state and context and a view of the vertices, so all three must
    // outlive the renderer. Outcodes are worked out once per vertex because indexed primitives can
    // share vertices.
    ClippedRenderer(const DrawState& s, const PixelContext& c, std::span<const ClipVertex> vertices)
        : state_(s), context_(c), volume_(s.viewport), vertices_(vertices),
          flat_(s.render.shade == ShadeMode::Flat) {
        codes_.reserve(vertices.size());
        for (const ClipVertex& v : vertices) codes_.push_back(volume_.outcode(v.position));
    }

    void triangle(size_t i0, size_t i1, size_t i2) {
        const size_t index[3] = {i0, i1, i2};
        const ClipVertex& a = vertices_[i0];
        const ClipVertex& b = vertices_[i1];
        const ClipVertex& c = vertices_[i2];
        // Culling comes before the fill mode is looked at, so it also removes triangles drawn as
        // points or outlines.
        if (culled(state_.render.cull, volume_.winding(a.position, b.position, c.position))) return;
        if (state_.render.fill == FillMode::Point) {
            // Each corner is tested alone, so corners inside the volume still show when another
            // lies outside.
            for (size_t i : index)
                if (codes_[i] == 0) drawPoint(context_, screen(vertices_[i], a));
            return;
        }
        const uint32_t outside = codes_[i0] | codes_[i1] | codes_[i2];
        // A bit common to all three codes means the whole triangle is beyond one plane. With codes
        // 1, 1 and 2 the result is 0, so the triangle goes on to be clipped.
        if (codes_[i0] & codes_[i1] & codes_[i2]) return;
        const ClipPolygon polygon = outside ? clipTriangle(volume_, a, b, c, outside)
                                            : ClipPolygon{{a, b, c}, {true, true, true}, 3};
        // Clipping can add corners, hence the polygon's full capacity rather than three.
        ScreenVertex on[ClipPolygon::capacity];
        for (int i = 0; i < polygon.count; ++i) {
            // One corner without a positive w drops the whole polygon before it is projected; the
            // negated test also catches NaN.
            if (!(polygon.vertex[i].position.w > 0)) return;
            on[i] = screen(polygon.vertex[i], a);
        }
        rasterisePolygon(context_, state_.render.fill, on, polygon.edge.data(), polygon.count);
    }

    void line(size_t i0, size_t i1) {
        if (codes_[i0] & codes_[i1]) return;
        const ClipVertex& a = vertices_[i0];
        // The combined codes name the planes that either end lies beyond.
        auto segment = clipSegment(volume_, a, vertices_[i1], codes_[i0] | codes_[i1]);
        if (!segment || !((*segment)[0].position.w > 0) || !((*segment)[1].position.w > 0)) return;
        // Flat colours come from the original first vertex, even where clipping has moved the
        // start of the segment.
        drawLine(context_, screen((*segment)[0], a), screen((*segment)[1], a));
    }

    void point(size_t i) {
        if (codes_[i] == 0) drawPoint(context_, screen(vertices_[i], vertices_[i]));
    }

private:
    // v on the screen, with first's colours under flat shading.
    ScreenVertex screen(const ClipVertex& v, const ClipVertex& first) const {
        ScreenVertex s = project(state_.viewport, v);
        // Replaces the colours after projection, so position and texture coordinates remain those
        // of v.
        if (flat_) takeColours(s, first.attributes);
        return s;
    }

    const DrawState& state_;
    const PixelContext& context_;
    ClipVolume volume_;
    std::span<const ClipVertex> vertices_;
    std::vector<uint32_t> codes_;
    bool flat_;
};

// Draws primitives of vertices already on the screen.
class ScreenRenderer {
public:
    ScreenRenderer(const DrawState& s, const PixelContext& c,
                   std::span<const ScreenVertex> vertices)
        : state_(s), context_(c), vertices_(vertices), flat_(s.render.shade == ShadeMode::Flat) {}

    void triangle(size_t i0, size_t i1, size_t i2) {
        ScreenVertex v[3] = {vertices_[i0], vertices_[i1], vertices_[i2]};
        // The subtraction is done in double to keep the sign right for thin triangles. With y
        // pointing down, (0,0), (10,0), (0,10) gives 100, which is positive and so clockwise.
        const double winding = (double(v[1].x) - v[0].x) * (double(v[2].y) - v[0].y) -
                               (double(v[2].x) - v[0].x) * (double(v[1].y) - v[0].y);
        if (culled(state_.render.cull, winding)) return;
        if (flat_) {
            // The first corner already holds the flat colours, so only the other two change. This
            // happens before the fill mode is chosen, so points and outlines are flat too.
            takeColours(v[1], v[0].attributes);
            takeColours(v[2], v[0].attributes);
        }
        if (state_.render.fill == FillMode::Point) {
            for (const ScreenVertex& p : v) drawPoint(context_, p);
            return;
        }
        const bool ownEdge[3] = {true, true, true};
        rasterisePolygon(context_, state_.render.fill, v, ownEdge, 3);
    }

    void line(size_t i0, size_t i1) {
        // Works on a copy because the vertex may belong to other primitives as well.
        ScreenVertex b = vertices_[i1];
        if (flat_) takeColours(b, vertices_[i0].attributes);
        drawLine(context_, vertices_[i0], b);
    }

    void point(size_t i) { drawPoint(context_, vertices_[i]); }

private:
    const DrawState& state_;
    const PixelContext& context_;
    std::span<const ScreenVertex> vertices_;
    bool flat_;
};

// A primitive with any index out of range is skipped whole, and the rest of the stream is still
// drawn. The renderer can therefore index its arrays without checks.
template <class Renderer>
void drawStream(Renderer& renderer, PrimitiveType type, const VertexStream& stream) {
    auto triangle = [&](size_t p0, size_t p1, size_t p2) {
        size_t i0, i1, i2;
        if (stream.vertex(p0, i0) && stream.vertex(p1, i1) && stream.vertex(p2, i2))
            renderer.triangle(i0, i1, i2);
    };
    auto line = [&](size_t p0, size_t p1) {
        size_t i0, i1;
        if (stream.vertex(p0, i0) && stream.vertex(p1, i1)) renderer.line(i0, i1);
    };
    auto point = [&](size_t p0) {
        size_t i0;
        if (stream.vertex(p0, i0)) renderer.point(i0);
    };
    forEachPrimitive(type, stream.length(), triangle, line, point);
}

} // namespace

void drawPrimitive(const DrawState& s, PrimitiveType type, std::span<const Vertex> vertices,
                   std::span<const uint16_t> indices) {
    // Made first, so no vertex is transformed or lit when no pixel could be drawn.
    const std::optional<PixelContext> context = contextFor(s);
    if (!context) return;
    const Matrix toClip = s.transforms.worldViewProjection();
    // Lighting works in view space, so each vertex is transformed twice: once for its colours and
    // once for its clip position.
    const Matrix toView = s.transforms.worldView();
    const VertexLighter lighter(s.lighting, s.transforms.view);
    std::vector<ClipVertex> clip(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        const Vector4 inView = transformPoint({v.x, v.y, v.z}, toView);
        // Scaling in the world matrix changes the normal's length, so it is brought back to one
        // for the lighting.
        const Vector3 normal = normalised(transformDirection({v.nx, v.ny, v.nz}, toView));
        const LitColours lit = lighter.light({inView.x, inView.y, inView.z}, normal);
        clip[i] = {transformPoint({v.x, v.y, v.z}, toClip),
                   attributesOf(lit.diffuse, lit.specular, v.tu, v.tv)};
    }
    ClippedRenderer renderer(s, *context, clip);
    drawStream(renderer, type, VertexStream(vertices.size(), indices));
}

void drawPrimitive(const DrawState& s, PrimitiveType type, std::span<const TLVertex> vertices,
                   std::span<const uint16_t> indices) {
    const std::optional<PixelContext> context = contextFor(s);
    if (!context) return;
    // Positions, depth, reciprocal w and colours are taken as supplied; the matrices and lights in
    // the state play no part.
    std::vector<ScreenVertex> screen(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const TLVertex& v = vertices[i];
        screen[i] = {v.sx, v.sy, v.sz, v.rhw, attributesOf(v.diffuse, v.specular, v.tu, v.tv)};
    }
    ScreenRenderer renderer(s, *context, screen);
    drawStream(renderer, type, VertexStream(vertices.size(), indices));
}

} // namespace standin::d3d::raster
