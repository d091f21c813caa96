/*
 * Checks the Win32 rectangle functions against a table of operand pairs and a few single
 * rectangles. Both tests rest on one convention: the left and top edges belong to a rectangle, the
 * right and bottom edges lie just outside it, and one without positive width and height is empty.
 */
#include <windows.h>

#include <gtest/gtest.h>

namespace {

struct Case {
    RECT a, b;
    BOOL intersects;
    RECT intersection;
    BOOL unites;
    RECT unionRect;
};

} // namespace

TEST(Rectangles, IntersectAndUniteAreHalfOpen) {
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 20, 10}}, // touching
        {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {20, 20, 20, 30}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 10, 10}}, // empty b
        {{5, 5, 4, 9}, {1, 1, 2, 2}, FALSE, {0, 0, 0, 0}, TRUE, {1, 1, 2, 2}},         // empty a
        {{3, 3, 3, 3}, {7, 7, 1, 1}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},        // both
        {{-5, -5, 0, 0}, {-1, -1, 3, 3}, TRUE, {-1, -1, 0, 0}, TRUE, {-5, -5, 3, 3}},
    };
    for (const Case& c : cases) {
        // Starts with values no case expects, so a call that returns FALSE must still write the
        // zero rectangle to pass.
        RECT out{9, 9, 9, 9};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects);
        EXPECT_TRUE(EqualRect(&out, &c.intersection)) << out.left << "," << out.top;
        out = {9, 9, 9, 9};
        EXPECT_EQ(UnionRect(&out, &c.a, &c.b), c.unites);
        EXPECT_TRUE(EqualRect(&out, &c.unionRect)) << out.left << "," << out.top;
    }
    RECT r{0, 0, 4, 4};
    EXPECT_TRUE(IntersectRect(&r, &r, &cases[2].b)); // the result may be an operand
    EXPECT_EQ(r.right, 4);
}

TEST(Rectangles, EmptinessAndPointsFollowTheRightAndBottomEdges) {
    // The flat one has width but no height, as bottom equals top.
    const RECT r{1, 1, 3, 3}, flat{1, 1, 5, 1}, inverted{4, 4, 1, 1};
    EXPECT_FALSE(IsRectEmpty(&r));
    EXPECT_TRUE(IsRectEmpty(&flat));
    EXPECT_TRUE(IsRectEmpty(&inverted));
    EXPECT_TRUE(PtInRect(&r, {1, 1}));
    EXPECT_TRUE(PtInRect(&r, {2, 2}));
    EXPECT_FALSE(PtInRect(&r, {3, 2}));
    EXPECT_FALSE(PtInRect(&r, {2, 3}));
    // Shifting by (-2, 5) gives {-1, 6, 1, 8}; growing by one on each side then gives {-2, 5, 2,
    // 9}.
    RECT moved = r;
    OffsetRect(&moved, -2, 5);
    EXPECT_EQ(moved.left, -1);
    EXPECT_EQ(moved.bottom, 8);
    InflateRect(&moved, 1, 1);
    EXPECT_EQ(moved.left, -2);
    EXPECT_EQ(moved.right, 2);
}
