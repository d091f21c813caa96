// Half-open rectangles and regions of disjoint rectangles.
#include <sdk/Region.h>

#include <gtest/gtest.h>

#include <string>

using standin::sdk::Region;

namespace {

// Writes a rectangle as left,top,right,bottom, so the tables below can hold expected rectangles as
// plain strings and a failed check prints readable coordinates.
std::string text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Equals the covered area only while the rectangles are disjoint, since an overlap would be
// counted once per rectangle. The cast makes the multiplication run in long.
long area(const Region& region) {
    long total = 0;
    for (const RECT& r : region.rects()) total += long(r.right - r.left) * (r.bottom - r.top);
    return total;
}

// Starting j after i compares each pair once. Rectangles that merely share an edge pass, because
// their intersection is empty.
bool disjoint(const Region& region) {
    const auto& rects = region.rects();
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (!standin::sdk::isEmpty(standin::sdk::intersection(rects[i], rects[j]))) return false;
    return true;
}

} // namespace

TEST(Rects, TheRightAndBottomEdgesLieOutside) {
    struct Case {
        RECT a, b;
        const char* intersection;
        const char* unionOf;
    };
    for (const Case c : {
             // Intersection takes the larger left and top and the smaller right and bottom; the
             // union does the reverse. An empty result is expected as 0,0,0,0, whatever its
             // position: the touching pair would otherwise give 10,0,10,10.
             Case{{0, 0, 10, 10}, {5, 5, 15, 15}, "5,5,10,10", "0,0,15,15"},
             Case{{0, 0, 10, 10}, {10, 0, 20, 10}, "0,0,0,0", "0,0,20,10"}, // edges touch only
             Case{{0, 0, 10, 10}, {2, 2, 4, 4}, "2,2,4,4", "0,0,10,10"},
             Case{{0, 0, 10, 10}, {5, 5, 5, 9}, "0,0,0,0", "0,0,10,10"},   // an empty one adds nothing
             Case{{3, 3, 1, 1}, {7, 7, 7, 7}, "0,0,0,0", "0,0,0,0"},
             Case{{-5, -5, 5, 5}, {-10, 0, 0, 10}, "-5,0,0,5", "-10,-5,5,10"},
         }) {
        EXPECT_EQ(text(standin::sdk::intersection(c.a, c.b)), c.intersection) << text(c.a) << " " << text(c.b);
        EXPECT_EQ(text(standin::sdk::unionOf(c.a, c.b)), c.unionOf) << text(c.a) << " " << text(c.b);
    }
    const RECT r{0, 0, 10, 10};
    // With an edge at 10, coordinate 9 is the last one inside.
    EXPECT_TRUE(standin::sdk::contains(r, {0, 0}));
    EXPECT_TRUE(standin::sdk::contains(r, {9, 9}));
    EXPECT_FALSE(standin::sdk::contains(r, {10, 5}));
    EXPECT_FALSE(standin::sdk::contains(r, {5, 10}));
    // The first rectangle must lie within the second, and an equal one counts as inside.
    EXPECT_TRUE(standin::sdk::inside({0, 0, 10, 10}, r));
    EXPECT_FALSE(standin::sdk::inside({0, 0, 11, 10}, r));
    EXPECT_EQ(text(standin::sdk::offsetBy(r, -3, 4)), "-3,4,7,14");
}

TEST(Regions, OperationsKeepTheRectanglesDisjointAndCoverWhatTheyShould) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        Region (*make)();
        long area;
        const char* bounds;
    };
    for (const Case c : {
             Case{"overlapping adds count once",
                  [] {
                      // 100 + 100 less the shared 5 x 5 gives 175; the third rectangle is already
                      // covered and adds nothing.
                      Region r(RECT{0, 0, 10, 10});
                      r.add(RECT{5, 5, 15, 15});
                      r.add(RECT{0, 0, 10, 10});
                      return r;
                  },
                  175, "0,0,15,15"},
             Case{"a hole cut from the middle",
                  [] {
                      // 100 - 4 x 4 = 84, and the bounds stay because the hole touches no edge.
                      Region r(RECT{0, 0, 10, 10});
                      r.subtract(RECT{3, 3, 7, 7});
                      return r;
                  },
                  84, "0,0,10,10"},
             Case{"a cut over the edge",
                  [] {
                      // The cut spans the full height from x = 5, so a 5 x 10 strip remains and
                      // the bounds shrink with it.
                      Region r(RECT{0, 0, 10, 10});
                      r.subtract(RECT{5, -5, 20, 20});
                      return r;
                  },
                  50, "0,0,5,10"},
             Case{"intersecting two regions",
                  [] {
                      // Two 5 x 5 pieces remain, at 5,5,10,10 and 20,5,25,10; the bounds also span
                      // the gap between them.
                      Region r(RECT{0, 0, 10, 10});
                      r.add(RECT{20, 0, 30, 10});
                      Region other(RECT{5, 5, 25, 15});
                      r.intersect(other);
                      return r;
                  },
                  50, "5,5,25,10"},
             Case{"clipped to a rectangle and moved",
                  [] {
                      // Clipping leaves 8,8,10,10, and the move then shifts both corners by (-8,
                      // 2).
                      Region r(RECT{0, 0, 10, 10});
                      r.intersect(RECT{8, 8, 100, 100});
                      r.offset(-8, 2);
                      return r;
                  },
                  4, "0,10,2,12"},
             Case{"rectangles cut to bounds",
                  [] {
                      // Clipped, the first gives 5 x 5 = 25 and covers the second, the third has
                      // no width, and the last gives 2 x 2 = 4: 29 together.
                      const RECT rects[] = {{-5, -5, 5, 5}, {0, 0, 4, 4}, {3, 3, 3, 9}, {8, 8, 20, 20}};
                      return Region(rects, RECT{0, 0, 10, 10});
                  },
                  29, "0,0,10,10"},
             Case{"everything subtracted",
                  [] {
                      Region r(RECT{0, 0, 10, 10});
                      Region all(RECT{-1, -1, 11, 11});
                      r.subtract(all);
                      return r;
                  },
                  0, "0,0,0,0"},
         }) {
        const Region r = c.make();
        // Checked along with the area, because the sum measures coverage only for disjoint
        // rectangles.
        EXPECT_TRUE(disjoint(r)) << c.name;
        EXPECT_EQ(area(r), c.area) << c.name;
        EXPECT_EQ(text(r.bounds()), c.bounds) << c.name;
        EXPECT_EQ(r.empty(), c.area == 0) << c.name;
    }
    Region holed(RECT{0, 0, 10, 10});
    holed.subtract(RECT{3, 3, 7, 7});
    EXPECT_TRUE(holed.contains({2, 5}));
    EXPECT_FALSE(holed.contains({5, 5}));
    // The hole is half-open too: its right and bottom edges at 7 still belong to the region.
    EXPECT_TRUE(holed.contains({7, 7}));
}
