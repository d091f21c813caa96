// Dragging the picked triangle along its scaled normal, with the vertices near its corners.
#include "FakeModelBuffer.h"
#include "Input.h"
#include "Steering.h"

#include <gtest/gtest.h>

namespace {

// A right triangle with legs of 200 units in the plane z = 0: its scaled normal is (0, 0, 4).
const std::vector<Point> kScene = {
    {0, 0, 0}, {200, 0, 0}, {0, 200, 0}, // the picked triangle
    {5, 0, 0},                            // within 10 units of a corner
    {0, 190, 0},                          // exactly 10 units from a corner: stays
    {100, 100, 0},                        // far from every corner
};

TEST(Drag, CornersMoveTwiceNearVerticesOnceAndTheDirectionIsSticky) {
    const struct {
        const char* what;
        int dx, directionBefore;
        float corner, near, tenAway, far;
        int directionAfter;
    } rows[] = {
        {"motion to the left", -3, 0, 8, 4, 0, 0, 1},
        {"motion to the right", 5, 1, -8, -4, 0, 0, -1},
        {"no motion yet", 0, 0, 0, 0, 0, 0, 0},
        {"no motion after a left one", 0, 1, 0, 4, 0, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FakeModelBuffer model;
        model.setPositions(kScene);
        g_ModelBuffer = &model;
        for (int k = 0; k < 3; ++k) PickedTriangle[k] = model.vertices[k];
        g_DragDirection = row.directionBefore;
        DragPickedTriangle(row.dx);
        const auto z = [&](int k) { return model.vertices[k].z; };
        EXPECT_EQ(z(0), row.corner);
        EXPECT_EQ(z(1), row.corner);
        EXPECT_EQ(z(2), row.corner);
        EXPECT_EQ(z(3), row.near);
        EXPECT_EQ(z(4), row.tenAway);
        EXPECT_EQ(z(5), row.far);
        EXPECT_EQ(z(35), row.far) << "the repeated last point";
        EXPECT_EQ(g_DragDirection, row.directionAfter);
        EXPECT_FALSE(model.locked);
        g_ModelBuffer = nullptr;
    }
    g_DragDirection = 0;
}

} // namespace
