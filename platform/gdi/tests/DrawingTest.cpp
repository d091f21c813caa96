/*
 * Checks shapes, hatches, lines and drawing cost pixel by pixel. Most tests clear a small
 * DibCanvas to a paper colour, draw through its context and compare the result with a picture made
 * of characters. The pictures pin down which edge pixels belong to a shape and whether gaps show
 * the old contents or the background colour. The last test reads the machine clock instead,
 * because drawing is charged as virtual time.
 */
#include "GdiFixture.h"

using namespace gditest;
using standin::machine::PixelFormat;

namespace {

// The pictures compare for equality with this colour, so they need a format that stores it
// exactly, such as 24 bits. With five bits for blue, 30 would come back as 24.
constexpr COLORREF kPaper = RGB(10, 20, 30);

// A picture of three colours: '.' paper, '#' black, 'o' any other.
std::string colours(const DibCanvas& c) {
    std::string out;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const COLORREF v = GetPixel(c.dc, x, y);
            out += v == kPaper ? '.' : v == 0 ? '#' : 'o';
        }
        out += '\n';
    }
    return out;
}

} // namespace

class Drawing : public GdiTest {};

TEST_F(Drawing, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    DibCanvas c(7, 5, PixelFormat::bgr24());
    c.clear(kPaper);
    // Right and bottom are excluded, so the outline runs over x = 1 to 5 and y = 1 to 4. The
    // context's initial black pen and white brush draw it.
    Rectangle(c.dc, 1, 1, 6, 5);
    EXPECT_EQ(colours(c), ".......\n"
                          ".#####.\n"
                          ".#ooo#.\n"
                          ".#ooo#.\n"
                          ".#####.\n");
    c.clear(kPaper);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 1, 1, 6, 5); // without outline one pixel less to the right and below
    EXPECT_EQ(colours(c), ".......\n"
                          ".oooo..\n"
                          ".oooo..\n"
                          ".oooo..\n"
                          ".......\n");
}

TEST_F(Drawing, FillAndFrameExcludeTheRightAndBottomEdges) {
    DibCanvas c(6, 5, PixelFormat::rgb565());
    c.clear(kPaper);
    const RECT r{1, 1, 5, 4};
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    FrameRect(c.dc, &r, black);
    const RECT inner{2, 2, 4, 3};
    // A system colour index plus one can be passed in place of a brush handle; the one keeps index
    // 0 apart from a null handle.
    FillRect(c.dc, &inner, HBRUSH(COLOR_WINDOW + 1));
    // kPaper is not exact at 16 bits: compare against what the context made of it.
    const COLORREF paper = GetPixel(c.dc, 0, 0);
    std::string out;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const COLORREF v = GetPixel(c.dc, x, y);
            out += v == paper ? '.' : v == 0 ? '#' : v == RGB(255, 255, 255) ? 'w' : '?';
        }
        out += '\n';
    }
    EXPECT_EQ(out, "......\n"
                   ".####.\n"
                   ".#ww#.\n"
                   ".####.\n"
                   "......\n");
}

TEST_F(Drawing, HatchesShowTheBackgroundOnlyWhenOpaque) {
    DibCanvas c(8, 4, PixelFormat::bgr24());
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
    const RECT all{0, 0, 8, 4};
    c.clear(kPaper);
    SetBkMode(c.dc, TRANSPARENT);
    FillRect(c.dc, &all, hatch);
    EXPECT_EQ(colours(c), "#......#\n"
                          ".#....#.\n"
                          "..#..#..\n"
                          "...##...\n");
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 255, 255));
    // No clearing is needed in between: in opaque mode the gaps are painted with the white
    // background colour, so the earlier picture is covered completely.
    FillRect(c.dc, &all, hatch);
    EXPECT_EQ(colours(c), "#oooooo#\n"
                          "o#oooo#o\n"
                          "oo#oo#oo\n"
                          "ooo##ooo\n");
    DeleteObject(hatch);
}

TEST_F(Drawing, LinesLeaveOutTheirEndAndDashesRepeat) {
    DibCanvas c(32, 3, PixelFormat::bgr24());
    c.clear(kPaper);
    MoveToEx(c.dc, 0, 0, nullptr);
    // This draws (0, 0), (1, 1) and (2, 1). The end point (3, 2) is left out but becomes the
    // current position, which the next MoveToEx hands back.
    LineTo(c.dc, 3, 2);
    POINT last;
    MoveToEx(c.dc, 0, 2, &last);
    EXPECT_EQ(last.x, 3);
    EXPECT_EQ(last.y, 2);
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    SelectObject(c.dc, dash);
    SetBkMode(c.dc, TRANSPARENT);
    // The pattern is 18 pixels on and 6 off: 18 + 6 leaves 8 of the 32 for the start of the next
    // dash.
    LineTo(c.dc, 32, 2);
    EXPECT_EQ(colours(c), "#...............................\n"
                          ".##.............................\n"
                          "##################......########\n");
    SetBkMode(c.dc, OPAQUE);
    MoveToEx(c.dc, 0, 2, nullptr);
    LineTo(c.dc, 32, 2);
    // Each picture row is 32 characters and a line break, so the third row starts at 2 * 33 = 66.
    // The gap is now 'o', painted in the background colour.
    EXPECT_EQ(colours(c).substr(66), "##################oooooo########\n");
    // The pen has to be out of the context before it can be deleted.
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dash);
}

TEST_F(Drawing, AVeryLongLineCostsOnlyWhatIsVisible) {
    DibCanvas c(4, 4, PixelFormat::indexed(8), {0x000000, 0xFFFFFF});
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    // The horizontal distance is 2^32 - 1, too large for a 32-bit signed integer. Stepping through
    // it pixel by pixel would take over four billion steps for four visible pixels.
    MoveToEx(c.dc, INT32_MIN, 1, nullptr);
    EXPECT_TRUE(LineTo(c.dc, INT32_MAX, 1));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(c.raw(x, 1), 1u) << x;
    EXPECT_EQ(c.raw(0, 0), 0u);
}

TEST_F(Drawing, LinesRunInEveryDirection) {
    DibCanvas c(5, 5, PixelFormat::bgr24());
    c.clear(kPaper);
    // Halfway positions go towards the end of the line: the second line is at x = 1.5 in row 2 and
    // takes 2, the third is at y = 3.5 in column 3 and takes 3.
    const POINT lines[][2] = {{{0, 4}, {0, 0}}, {{1, 0}, {2, 4}}, {{4, 4}, {2, 3}}};
    for (const auto& l : lines) {
        MoveToEx(c.dc, l[0].x, l[0].y, nullptr);
        LineTo(c.dc, l[1].x, l[1].y);
    }
    EXPECT_EQ(colours(c), ".#...\n"
                          "##...\n"
                          "#.#..\n"
                          "#.##.\n"
                          "#...#\n");
}

TEST_F(Drawing, DrawingTakesMachineTimeByTheBytesItWrites) {
    // 100 x 100 pixels of 4 bytes at 50 MB/s: 800 microseconds of virtual time.
    DibCanvas canvas(100, 100, standin::machine::PixelFormat::xrgb32());
    standin::machine::Machine& m = standin::machine::Machine::current();
    m.profile().set("cost.gdi_mbps", "50");
    // The clock is read after the canvas is set up, so only the fills are measured. 50 MB/s is 50
    // bytes per microsecond, and 40000 / 50 = 800.
    const uint64_t before = m.clock().nowUs();
    const RECT all{0, 0, 100, 100};
    FillRect(canvas.dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(m.clock().nowUs() - before, 800u);
    const RECT outside{200, 200, 300, 300};
    FillRect(canvas.dc, &outside, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(m.clock().nowUs() - before, 800u) << "nothing drawn, nothing charged";
}
