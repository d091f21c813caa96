#include "Canvas.h"
#include "ViewerScene.h"
#include <d3d/raster/Clip.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace standin::d3d::raster;

namespace {

ClipVertex clipVertex(float x, float y, float z, float w, float red) {
    ClipVertex v{{x, y, z, w}, {}};
    v.attributes.value[Attributes::R] = red;
    return v;
}

} // namespace

// a lies before the near plane (z < 0), b and c behind it: the edges from and to a are cut
// halfway, and the new edge along the plane is marked as not the triangle's own.
TEST(Clip, TriangleCrossingTheNearPlaneKeepsTheQuadrilateralBehindIt) {
    const ClipVolume volume(Viewport{0, 0, 100, 100});
    const ClipVertex a = clipVertex(-1, 0, -1, 1, 0), b = clipVertex(1, 0, 1, 1, 200),
                     c = clipVertex(0, 1, 1, 1, 100);
    const uint32_t outside = volume.outcode(a.position);
    ASSERT_EQ(outside, 1u); // the near plane only
    EXPECT_EQ(volume.outcode(b.position) | volume.outcode(c.position), 0u);

    const ClipPolygon p = clipTriangle(volume, a, b, c, outside);
    ASSERT_EQ(p.count, 4);
    const float want[4][5] = {
        {0, 0, 0, 1, 100}, {1, 0, 1, 1, 200}, {0, 1, 1, 1, 100}, {-0.5f, 0.5f, 0, 1, 50}};
    const bool ownEdge[4] = {true, true, true, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(p.vertex[i].position.x, want[i][0]);
        EXPECT_FLOAT_EQ(p.vertex[i].position.y, want[i][1]);
        EXPECT_FLOAT_EQ(p.vertex[i].position.z, want[i][2]);
        EXPECT_FLOAT_EQ(p.vertex[i].position.w, want[i][3]);
        EXPECT_FLOAT_EQ(p.vertex[i].attributes.value[Attributes::R], want[i][4]);
        EXPECT_EQ(p.edge[i], ownEdge[i]);
    }

    const auto segment = clipSegment(volume, a, b, outside);
    ASSERT_TRUE(segment);
    EXPECT_FLOAT_EQ((*segment)[0].position.z, 0);
    EXPECT_FLOAT_EQ((*segment)[0].attributes.value[Attributes::R], 100);
    EXPECT_FLOAT_EQ((*segment)[1].position.x, 1);
    EXPECT_FALSE(clipSegment(volume, a, clipVertex(0, 0, -3, 1, 0), outside));
}

class ClipDraw : public testing::Test {
protected:
    ClipDraw() : canvas(64, 48) {
        canvas.clear(0);
        canvas.state.render.cull = CullMode::None;
        canvas.state.transforms.projection =
            viewer_scene::perspective(3.1415927f * 0.5f, 1, 10, 5000);
        canvas.state.lighting.material.emissive = {1, 1, 1, 1};
    }
    void draw(std::initializer_list<Vertex> v) {
        drawPrimitive(canvas.state, PrimitiveType::TriangleList, std::span(v.begin(), v.size()));
    }
    bool rowEmpty(int y) const {
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.rgb(x, y) != 0) return false;
        return true;
    }
    Canvas canvas;
};

// A floor triangle 20 below the eye reaching from 100 ahead to 100 behind: only the part in
// front is drawn, from its far edge (screen y = 24 + 24 x 20/100 = 28.8) to the bottom. Without
// clipping, the corner behind the eye would mirror into the top half.
TEST_F(ClipDraw, TriangleReachingBehindTheEyeDrawsOnlyItsFrontPart) {
    draw({{-50, -20, 100}, {50, -20, 100}, {0, -20, -100}});
    for (int y = 0; y <= 28; ++y) EXPECT_TRUE(rowEmpty(y)) << y;
    for (int y = 29; y < 48; ++y) EXPECT_FALSE(rowEmpty(y)) << y;
    EXPECT_EQ(canvas.rgb(32, 47), 0xFFFFFFu);
}

// Corners thousands of screens away are cut to the guard band without changing the inside.
TEST_F(ClipDraw, HugeTriangleFillsTheWholeViewport) {
    draw({{-1e6f, -1e6f, 100}, {3e6f, -1e6f, 100}, {-1e6f, 3e6f, 100}});
    EXPECT_EQ(canvas.countOtherThan(0xFFFFFF), 0);
}

TEST_F(ClipDraw, FarPlaneCutsWhatLiesBeyondIt) {
    draw({{-100, -100, 6000}, {100, -100, 6000}, {0, 100, 6000}});
    EXPECT_EQ(canvas.countOtherThan(0), 0);
    // A wall leaning away: its upper part passes the far plane at z = 5000, i.e. screen row 24
    // minus 24 x (y at z 5000) / 5000 with y = z - 4000 there: row 24 - 24 x 1000/5000 = 19.2.
    draw({{-1e4f, -4000, 0}, {1e4f, -4000, 0}, {0, 6000, 1e4f}});
    for (int y = 0; y <= 19; ++y) EXPECT_TRUE(rowEmpty(y)) << y;
    EXPECT_FALSE(rowEmpty(20));
}

TEST_F(ClipDraw, VerticesThatAreNotNumbersDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    draw({{nan, 0, 100}, {10, 0, 100}, {0, 10, 100}, {inf, 0, 100}, {10, -inf, 100}, {0, 10, 100}});
    canvas.state.render.fill = FillMode::Wireframe;
    draw({{nan, 0, 100}, {10, 0, 100}, {0, 10, 100}});
    EXPECT_EQ(canvas.countOtherThan(0), 0);
}

// Corners of extreme size beside small ones: rounding makes the clipped polygon concave, so that
// one plane adds more than one corner. Whatever comes out fits the polygon and is finite.
TEST(Clip, ExtremeCornersStayWithinThePolygon) {
    const ClipVolume volume(Viewport{0, 0, 100, 100});
    std::vector<std::array<Vector4, 3>> triangles = {
        // Found by fuzzing: the fifth plane added three corners.
        {{{55464.5664f, -103482.672f, -3921.625f, -1.40925953e+20f},
          {-2724.5625f, 6983.375f, 4108.0625f, 6.67158312e+18f},
          {1.34697648e+16f, -2.47404719e+16f, 6.23694158e+12f, -3.43424925e+31f}}}};
    const float values[] = {0, 1, -1, 0.5f, 1e-30f, 1e20f, -1e20f, 3e38f, -3e38f};
    for (float x : values)
        for (float y : values)
            for (float z : values)
                for (float w : values)
                    triangles.push_back({{{x, y, z, w}, {0, 0, 0, 0}, {y, x, w, z}}});
    for (const auto& t : triangles) {
        SCOPED_TRACE(testing::Message()
                     << t[0].x << " " << t[0].y << " " << t[0].z << " " << t[0].w);
        const ClipVertex a{t[0], {}}, b{t[1], {}}, c{t[2], {}};
        const uint32_t outside = volume.outcode(t[0]) | volume.outcode(t[1]) | volume.outcode(t[2]);
        const ClipPolygon p = clipTriangle(volume, a, b, c, outside);
        ASSERT_LE(p.count, ClipPolygon::capacity);
        for (int i = 0; i < p.count; ++i) {
            const Vector4 v = p.vertex[i].position;
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
                        std::isfinite(v.w));
        }
    }
}

TEST(Clip, CornersThatAreNotNumbersLeaveNothing) {
    const ClipVolume volume(Viewport{0, 0, 100, 100});
    const float inf = std::numeric_limits<float>::infinity();
    const ClipVertex good = clipVertex(0, 0, 0.5f, 1, 0);
    for (const Vector4 bad : {Vector4{inf, 0, 0.5f, 1}, Vector4{0, 0, 0.5f, -inf},
                              Vector4{0, std::numeric_limits<float>::quiet_NaN(), 0.5f, 1}}) {
        const ClipVertex v{bad, {}};
        const uint32_t outside = volume.outcode(bad);
        EXPECT_TRUE(outside & ClipVolume::notFinite);
        EXPECT_LT(clipTriangle(volume, v, good, clipVertex(1, 0, 0.5f, 1, 0), outside).count, 3);
        EXPECT_FALSE(clipSegment(volume, v, good, outside));
    }
}
