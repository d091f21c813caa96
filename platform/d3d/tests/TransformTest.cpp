#include "Canvas.h"
#include "ViewerScene.h"
#include <d3d/raster/Viewport.h>

#include <gtest/gtest.h>

using namespace standin::d3d::raster;

TEST(Transform, ProductsApplyTheLeftMatrixFirstWithTranslationInTheFourthRow) {
    Matrix quarterTurnZ; // (x, y) -> (-y, x)
    quarterTurnZ.m[0][0] = 0;
    quarterTurnZ.m[0][1] = 1;
    quarterTurnZ.m[1][0] = -1;
    quarterTurnZ.m[1][1] = 0;
    const Matrix moveZ = Matrix::translation(0, 0, 5);
    const Vector4 movedThenTurned = transformPoint({1, 0, 0}, moveZ * quarterTurnZ);
    EXPECT_FLOAT_EQ(movedThenTurned.x, 0);
    EXPECT_FLOAT_EQ(movedThenTurned.y, 1);
    EXPECT_FLOAT_EQ(movedThenTurned.z, 5);
    EXPECT_FLOAT_EQ(movedThenTurned.w, 1);
    const Vector4 turnedThenMoved =
        transformPoint({2, 0, 0}, quarterTurnZ * Matrix::translation(3, 0, 0));
    EXPECT_FLOAT_EQ(turnedThenMoved.x, 3);
    EXPECT_FLOAT_EQ(turnedThenMoved.y, 2);
}

// World moves the vertex 100 ahead; the projection is the viewer's (90 degrees, 10 to 5000), so
// w = view z and z/w = 5000/4990 (1 - 10/w).
TEST(Transform, ProcessVerticesMapsThroughWorldViewProjectionAndTheViewport) {
    Transforms t;
    t.world = Matrix::translation(0, 0, 100);
    t.projection = viewer_scene::perspective(3.1415927f * 0.5f, 1, 10, 5000);
    const Vertex in[] = {{50, 25, 0}, {50, 25, -150}};
    const float q = 5000.0f / 4990.0f;
    struct Case {
        Viewport viewport;
        ScreenPosition want[2];
    };
    const Case cases[] = {
        // The whole 640 x 480 target, clip volume -1..1.
        {{0, 0, 640, 480},
         {{480, 180, 0.9f * q, 0.01f},
          // Behind the eye (w = -50): not clipped, mirrored to the other side.
          {0, 360, 1.2f * q, -0.02f}}},
        // An offset viewport over a wider clip volume and a narrower depth range.
        {{10, 20, 200, 100, -2, 1, 4, 2, 0.5f, 1},
         {{135, 57.5f, 0.5f + 0.45f * q, 0.01f}, {60, 95, 0.5f + 0.6f * q, -0.02f}}},
    };
    for (const Case& c : cases) {
        ScreenPosition out[2];
        processVertices(t, c.viewport, in, out);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(testing::Message() << "viewport x " << c.viewport.x << " vertex " << i);
            EXPECT_NEAR(out[i].x, c.want[i].x, 1e-3);
            EXPECT_NEAR(out[i].y, c.want[i].y, 1e-3);
            EXPECT_NEAR(out[i].z, c.want[i].z, 1e-6);
            EXPECT_NEAR(out[i].rhw, c.want[i].rhw, 1e-7);
        }
    }
}

// A point drawn through the pipeline lands on the pixel whose centre is nearest to where
// processVertices puts it.
TEST(Transform, DrawingUsesTheSameScreenMapping) {
    Canvas canvas(64, 48);
    canvas.clear(0);
    canvas.state.viewport = {8, 4, 40, 30, -1, 1, 2, 2, 0, 1};
    canvas.state.transforms.projection = viewer_scene::perspective(1.2f, 1, 1, 100);
    canvas.state.lighting.material.emissive = {1, 1, 1, 1};
    const Vertex v[] = {{3.3f, -1.7f, 9}};
    ScreenPosition p;
    processVertices(canvas.state.transforms, canvas.state.viewport, v, std::span(&p, 1));
    drawPrimitive(canvas.state, PrimitiveType::PointList, std::span<const Vertex>(v));
    ASSERT_EQ(canvas.countOtherThan(0), 1);
    EXPECT_EQ(canvas.rgb(int(p.x + 0.5f), int(p.y + 0.5f)), 0xFFFFFFu);
}
