#include "Canvas.h"
#include "ViewerScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace standin::d3d::raster;

namespace {

// Additive drawing on black: a pixel drawn twice shows twice the colour.
Canvas additiveCanvas(int width, int height) {
    Canvas c(width, height, standin::machine::PixelFormat::xrgb32(), 0);
    c.clear(0);
    c.state.render.cull = CullMode::None;
    c.state.render.alphaBlend = true;
    c.state.render.sourceBlend = Blend::One;
    c.state.render.destBlend = Blend::One;
    return c;
}

void draw(Canvas& c, PrimitiveType type, const std::vector<TLVertex>& v,
          const std::vector<uint16_t>& indices = {}) {
    drawPrimitive(c.state, type, std::span<const TLVertex>(v), indices);
}

std::vector<std::pair<int, int>> pixelsOtherThan(const Canvas& c, uint32_t rgb) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.rgb(x, y) != rgb) out.push_back({x, y});
    return out;
}

} // namespace

// Pixel centres sit at integer coordinates: a centre on a left or top edge is inside, one on a
// right or bottom edge is not.
TEST(Rasterise, TopLeftRuleDecidesCentresOnEdges) {
    struct Case {
        const char* name;
        std::vector<TLVertex> triangle;
        std::vector<std::pair<int, int>> pixels;
    };
    const Case cases[] = {
        {"square's upper half", {at(1, 1), at(3, 1), at(3, 3)}, {{1, 1}, {2, 1}, {2, 2}}},
        {"square's lower half", {at(1, 1), at(3, 3), at(1, 3)}, {{1, 2}}},
        {"flat bottom: apex and centres on the bottom and right edges left out",
         {at(2, 0), at(4, 2), at(0, 2)},
         {{1, 1}, {2, 1}}},
        {"sub-pixel sliver between centres", {at(1.2f, 0), at(1.8f, 0), at(1.5f, 5)}, {}},
        {"corners off the centres",
         {at(0.5f, 0.5f), at(3.5f, 0.5f), at(0.5f, 2.5f)},
         {{1, 1}, {2, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        Canvas canvas = additiveCanvas(6, 6);
        draw(canvas, PrimitiveType::TriangleList, c.triangle);
        EXPECT_EQ(pixelsOtherThan(canvas, 0), c.pixels) << c.name;
    }
}

// Meshes whose triangles share edges at odd sub-pixel positions: every pixel inside is drawn
// exactly once, none twice, none left out.
TEST(Rasterise, SharedEdgesAreDrawnOnce) {
    Canvas canvas = additiveCanvas(64, 64);
    std::vector<TLVertex> grid;
    const int cells = 7;
    uint32_t seed = 12345;
    auto jitter = [&] {
        seed = seed * 1103515245 + 12345;
        return float((seed >> 16) % 1000) / 1000.0f * 6.0f - 3.0f;
    };
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const bool border = i == 0 || j == 0 || i == cells || j == cells;
            grid.push_back(at(4 + i * 8.0f + (border ? 0.3f : jitter()),
                              4 + j * 8.0f + (border ? 0.3f : jitter()), 0xFF404040));
        }
    std::vector<uint16_t> indices;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const uint16_t a = uint16_t(j * (cells + 1) + i), b = uint16_t(a + 1),
                           c = uint16_t(a + cells + 1), d = uint16_t(c + 1);
            // Alternate the diagonal so that edges meet at every angle.
            if ((i + j) % 2)
                indices.insert(indices.end(), {a, b, d, a, d, c});
            else
                indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    draw(canvas, PrimitiveType::TriangleList, grid, indices);
    // A fan around a centre at a fraction of a pixel, spokes at odd angles.
    std::vector<TLVertex> fan = {at(20.3f, 50.7f, 0xFF404040)};
    for (int k = 0; k <= 13; ++k) {
        const float angle = float(k) * 6.2831853f / 13;
        fan.push_back(
            at(20.3f + 9.7f * std::cos(angle), 50.7f + 9.1f * std::sin(angle), 0xFF404040));
    }
    Canvas fanCanvas = additiveCanvas(64, 64);
    draw(fanCanvas, PrimitiveType::TriangleFan, fan);

    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The grid's outline runs along x, y = 4.3 and 60.3.
            const bool inside = x >= 5 && x <= 60 && y >= 5 && y <= 60;
            ASSERT_EQ(canvas.rgb(x, y), inside ? 0x404040u : 0u) << x << ", " << y;
            const uint32_t fanPixel = fanCanvas.rgb(x, y);
            ASSERT_TRUE(fanPixel == 0 || fanPixel == 0x404040) << x << ", " << y;
        }
    EXPECT_EQ(fanCanvas.rgb(20, 51), 0x404040u);
    EXPECT_EQ(fanCanvas.rgb(20, 58), 0x404040u);
}

TEST(Rasterise, LinesLeaveOutTheirLastPixelSoStripsDrawJointsOnce) {
    Canvas canvas = additiveCanvas(8, 8);
    draw(canvas, PrimitiveType::LineStrip,
         {at(1, 1, 0xFF404040), at(5, 1, 0xFF404040), at(5.2f, 6, 0xFF404040)});
    std::vector<std::pair<int, int>> want = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1},
                                             {5, 2}, {5, 3}, {5, 4}, {5, 5}};
    std::sort(want.begin(), want.end(), [](auto a, auto b) {
        return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    EXPECT_EQ(pixelsOtherThan(canvas, 0), want);
    EXPECT_EQ(canvas.rgb(5, 1), 0x404040u);

    Canvas list = additiveCanvas(8, 8);
    draw(list, PrimitiveType::LineList, {at(6, 0), at(0, 6), at(3, 3), at(3, 3)});
    EXPECT_EQ(list.countOtherThan(0), 6); // the diagonal without (0, 6); the empty line nothing
    EXPECT_EQ(list.rgb(6, 0), 0xFFFFFFu);
    EXPECT_EQ(list.rgb(1, 5), 0xFFFFFFu);
}

// Lists, strips, fans and indexed lists of the same quad cover the same pixels; strips and fans
// keep one winding, so back-face culling keeps both halves; an index beyond the vertices drops
// only its own triangle.
TEST(Rasterise, PrimitiveTypesAssembleTheSameQuad) {
    const TLVertex a = at(1, 1), b = at(9, 1), c = at(1, 7), d = at(9, 7); // a b / c d, y down
    struct Case {
        const char* name;
        PrimitiveType type;
        std::vector<TLVertex> vertices;
        std::vector<uint16_t> indices;
        int pixels;
    };
    const Case cases[] = {
        {"list", PrimitiveType::TriangleList, {a, b, d, a, d, c}, {}, 48},
        {"strip", PrimitiveType::TriangleStrip, {a, b, c, d}, {}, 48},
        {"fan", PrimitiveType::TriangleFan, {a, b, d, c}, {}, 48},
        {"indexed list", PrimitiveType::TriangleList, {a, b, c, d}, {0, 1, 3, 0, 3, 2}, 48},
        {"indexed strip", PrimitiveType::TriangleStrip, {d, c, b, a}, {3, 2, 1, 0}, 48},
        // The upper half keeps the centres on the diagonal, its left edge: 8+6+5+4+2+1.
        {"index out of range", PrimitiveType::TriangleList, {a, b, c, d}, {0, 1, 3, 0, 3, 4}, 26},
        {"second triangle incomplete", PrimitiveType::TriangleList, {a, b, d, a, d}, {}, 26},
    };
    for (const Case& k : cases) {
        Canvas canvas = additiveCanvas(12, 10);
        canvas.state.render.cull = CullMode::CounterClockwise;
        draw(canvas, k.type, k.vertices, k.indices);
        EXPECT_EQ(canvas.countOtherThan(0), k.pixels) << k.name;
        EXPECT_EQ(pixelsOtherThan(canvas, 0xFFFFFF).size(), size_t(120 - k.pixels)) << k.name;
    }
}

// Screen y points down: a triangle whose corners run clockwise on the screen has a positive
// signed area (x1-x0)(y2-y0) - (x2-x0)(y1-y0).
TEST(Rasterise, CullModesDropOneWindingInEveryFillMode) {
    const std::vector<TLVertex> clockwise = {at(1, 1), at(7, 1), at(1, 7)};
    const std::vector<TLVertex> counterClockwise = {at(1, 1), at(1, 7), at(7, 1)};
    struct Case {
        CullMode cull;
        bool clockwiseDrawn, counterClockwiseDrawn;
    };
    const Case cases[] = {{CullMode::None, true, true},
                          {CullMode::Clockwise, false, true},
                          {CullMode::CounterClockwise, true, false}};
    for (const Case& c : cases)
        for (FillMode fill : {FillMode::Point, FillMode::Wireframe, FillMode::Solid}) {
            for (bool isClockwise : {true, false}) {
                Canvas canvas = additiveCanvas(8, 8);
                canvas.state.render.cull = c.cull;
                canvas.state.render.fill = fill;
                draw(canvas, PrimitiveType::TriangleList,
                     isClockwise ? clockwise : counterClockwise);
                EXPECT_EQ(canvas.countOtherThan(0) > 0,
                          isClockwise ? c.clockwiseDrawn : c.counterClockwiseDrawn)
                    << "cull " << int(c.cull) << " fill " << int(fill) << " clockwise "
                    << isClockwise;
            }
        }
}

TEST(Rasterise, FlatShadingTakesTheFirstVertexColour) {
    Canvas canvas(16, 16, standin::machine::PixelFormat::xrgb32(), 0);
    canvas.state.render.cull = CullMode::None;
    const std::vector<TLVertex> triangle = {at(0, 0, 0xFFFF0000), at(15, 0, 0xFF00FF00),
                                            at(0, 15, 0xFF0000FF)};
    canvas.clear(0);
    draw(canvas, PrimitiveType::TriangleList, triangle);
    EXPECT_EQ(canvas.rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(canvas.rgb(13, 1), 0x11DD11u); // weights 1/15, 13/15, 1/15
    canvas.state.render.shade = ShadeMode::Flat;
    for (PrimitiveType type : {PrimitiveType::TriangleList, PrimitiveType::TriangleFan}) {
        canvas.clear(0);
        draw(canvas, type, triangle);
        // A fan's first triangle starts at its second vertex.
        const uint32_t want = type == PrimitiveType::TriangleFan ? 0x00FF00 : 0xFF0000;
        EXPECT_GT(canvas.countOtherThan(0), 100);
        for (auto [x, y] : pixelsOtherThan(canvas, 0))
            ASSERT_EQ(canvas.rgb(x, y), want) << x << "," << y;
    }
}

// The viewer draws the picked triangle a second time in yellow over the grey model: at equal
// depth under less-or-equal, every pixel of it shows.
TEST(Rasterise, RedrawingATriangleAtEqualDepthShowsAllOfIt) {
    const std::vector<Vertex> cube = viewer_scene::cube();
    Lighting yellow;
    yellow.material.diffuse = yellow.material.ambient = {1, 1, 0, 0};
    yellow.ambient = 0xFFFFFFFF;
    Canvas alone(96, 96);
    alone.state.transforms = viewer_scene::camera();
    alone.state.lighting = yellow;
    alone.clear(0, 1);
    const std::span<const Vertex> front(cube.data() + 24, 3);
    drawPrimitive(alone.state, PrimitiveType::TriangleList, front);
    const int pixels = alone.countOtherThan(0);
    ASSERT_GT(pixels, 100);

    Canvas scene(96, 96);
    scene.state.transforms = viewer_scene::camera();
    scene.state.lighting = viewer_scene::greyMaterial();
    scene.clear(0, 1);
    drawPrimitive(scene.state, PrimitiveType::TriangleList, std::span<const Vertex>(cube));
    scene.state.lighting = yellow;
    drawPrimitive(scene.state, PrimitiveType::TriangleList, front);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            if (alone.rgb(x, y) != 0) {
                ASSERT_EQ(scene.rgb(x, y), 0xFFFF00u) << x << ", " << y;
            }
}
