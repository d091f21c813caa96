/*
 * Draws text through the GDI onto small in-memory surfaces and checks that measuring, drawing and
 * font selection agree. The usual path is to clear a canvas to black, draw, and take the bounding
 * box of the pixels that changed, which is then compared with the measured extent. Other tests
 * compare extents and font metrics alone, or look at raw pixels and at guard bytes around the
 * surface. Fonts made here belong to the test, which selects another font into the context before
 * deleting them.
 */
#include "GdiFixture.h"

#include <gdi/SurfaceDC.h>

#include <cstring>

using namespace gditest;
using standin::machine::PixelFormat;

namespace {

constexpr COLORREF kPaper = RGB(0, 0, 0);

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long face
// name is cut but stays terminated. The caller has to delete the returned font.
HFONT makeFont(const char* face, int height, int weight = FW_NORMAL, bool italic = false) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// The smallest rectangle around every pixel that is not paper; empty when there is none.
RECT inkBox(const DibCanvas& c) {
    // Starts inside out, so the first inked pixel sets all four edges and a blank canvas fails the
    // final left < right test. Right and bottom take x + 1 and y + 1 because they are exclusive: a
    // single pixel at (4, 2) gives {4, 2, 5, 3}.
    RECT box{c.width, c.height, 0, 0};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (GetPixel(c.dc, x, y) != kPaper) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.left < box.right ? box : RECT{0, 0, 0, 0};
}

// An empty inner rectangle passes wherever it lies, which lets text without ink through.
bool inside(const RECT& inner, const RECT& outer) {
    return IsRectEmpty(&inner) || (inner.left >= outer.left && inner.top >= outer.top &&
                                   inner.right <= outer.right && inner.bottom <= outer.bottom);
}

// The size starts at zero, so a failed call that writes nothing reads as an empty extent.
SIZE extent(HDC dc, const char* text) {
    SIZE s{};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &s);
    return s;
}

} // namespace

class Text : public GdiTest {};

TEST_F(Text, TheDefaultFontIsThirteenPixelsTall) {
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(extent(memory, "Test").cy, 13);
    // Has to outlive the surface context, which draws straight into this memory.
    GuardedPixels pixels(16, 16, PixelFormat::indexed(8));
    HDC surface = standin::gdi::createSurfaceDC(pixels.buffer());
    EXPECT_EQ(extent(surface, "Test").cy, 13);
    EXPECT_EQ(extent(surface, "").cx, 0);
    standin::gdi::releaseSurfaceDC(surface);
    DeleteDC(memory);
}

TEST_F(Text, TheExtentIsExactlyTheBoxThatIsDrawn) {
    struct Face {
        const char* face;
        int height;
        int weight;
        bool italic;
    };
    const Face faces[] = {{"", 0, FW_NORMAL, false},
                          {"Small Fonts", -9, FW_NORMAL, false},
                          {"Sans Serif", -11, FW_NORMAL, false},
                          {"Courier", -12, FW_NORMAL, false},
                          {"Arial", -16, FW_BOLD, false},
                          {"Sans Serif", 20, FW_NORMAL, false},
                          {"Times", -14, FW_NORMAL, true}};
    // The bytes from 0x80 up cover accented letters and a symbol. A hex escape runs on over every
    // hex digit, so \xC9 may be followed by t but not by a letter from a to f. Only the last text
    // begins with a space, which the ink check below relies on.
    const char* texts[] = {"Test", "Hello, World", "j", "W", "\xB0", "f/j\xC9t\xE9", "   "};
    DibCanvas c(200, 40, PixelFormat::bgr24());
    for (const Face& f : faces) {
        HFONT font = makeFont(f.face, f.height, f.weight, f.italic);
        HGDIOBJ old = SelectObject(c.dc, font);
        for (const char* text : texts) {
            const SIZE s = extent(c.dc, text);
            // The text is drawn away from the corner so that ink too far left or too high would
            // land on the canvas and be seen. An extent of 20 by 13 gives {3, 2, 23, 15}.
            const RECT box{3, 2, 3 + s.cx, 2 + s.cy};
            SetTextColor(c.dc, RGB(255, 255, 255));
            c.clear(kPaper);
            // Opaque mode fills the whole cell with blue, which is not paper, so even spaces leave
            // a box that must match the extent exactly.
            SetBkMode(c.dc, OPAQUE);
            SetBkColor(c.dc, RGB(0, 0, 255));
            TextOutA(c.dc, 3, 2, text, int(std::strlen(text)));
            const RECT painted = inkBox(c);
            EXPECT_TRUE(EqualRect(&painted, &box))
                << f.face << " " << f.height << " '" << text << "' " << painted.left << ","
                << painted.top << " " << painted.right << "," << painted.bottom;
            // Now only the strokes are painted. They may be smaller than the cell but must not
            // leave it.
            c.clear(kPaper);
            SetBkMode(c.dc, TRANSPARENT);
            TextOutA(c.dc, 3, 2, text, int(std::strlen(text)));
            const RECT ink = inkBox(c);
            EXPECT_TRUE(inside(ink, box)) << f.face << " " << f.height << " '" << text << "'";
            EXPECT_EQ(IsRectEmpty(&ink), text[0] == ' ') << f.face << " '" << text << "'";
        }
        // A positive height asks for the height of the cell, which the extent reports; a negative
        // one asks for the character height without internal leading, so it cannot be compared
        // this way.
        if (f.height > 0) {
            EXPECT_EQ(extent(c.dc, "x").cy, f.height);
        }
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

TEST_F(Text, FacesResolveToProportionalOrFixedPitch) {
    HDC dc = CreateCompatibleDC(nullptr);
    const std::pair<const char*, bool> faces[] = {
        {"Courier", true}, {"Courier New", true}, {"Sans Serif", false}, {"Small Fonts", false}};
    for (const auto& [face, fixed] : faces) {
        HFONT font = makeFont(face, -12);
        SelectObject(dc, font);
        // In a fixed-pitch font four narrow letters are as wide as four wide ones.
        EXPECT_EQ(extent(dc, "iiii").cx == extent(dc, "WWWW").cx, fixed) << face;
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(dc, &tm));
        // The flag's name reads backwards: Windows sets TMPF_FIXED_PITCH when the pitch is
        // variable.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, fixed) << face;
        // A font must not be deleted while it is selected, so a stock font takes its place.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    HFONT regular = makeFont("Sans Serif", -12), bold = makeFont("Sans Serif", -12, FW_BOLD);
    SelectObject(dc, regular);
    const LONG regularWidth = extent(dc, "Bold text").cx;
    SelectObject(dc, bold);
    EXPECT_GT(extent(dc, "Bold text").cx, regularWidth);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(regular);
    DeleteObject(bold);
    DeleteDC(dc);
}

TEST_F(Text, GlyphsAreDrawnWithoutInBetweenColours) {
    // Entry 1 is the text colour; entries 2 and 3 are its half and quarter shades. Smoothed edges
    // would find a close match there and show up as raw values 2 or 3.
    const std::vector<uint32_t> palette = {0x000000, 0xFFFF00, 0x808000, 0x404000};
    DibCanvas c(80, 16, PixelFormat::indexed(8), palette);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(255, 255, 0));
    TextOutA(c.dc, 0, 0, "Smooth? &%@", 11);
    // Without this a canvas left blank would pass the pixel check.
    bool inked = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 80; ++x) {
            EXPECT_TRUE(c.raw(x, y) == 0 || c.raw(x, y) == 1) << x << "," << y;
            inked |= c.raw(x, y) == 1;
        }
    EXPECT_TRUE(inked);
}

TEST_F(Text, CharactersAreTheWindowsLatinCodePage) {
    DibCanvas c(20, 16, PixelFormat::bgr24());
    SetTextColor(c.dc, RGB(255, 255, 255));
    SetBkMode(c.dc, TRANSPARENT);
    // Returns the shape of one character as text, so two characters can be compared as strings.
    const auto drawn = [&](const char* ch) {
        c.clear(kPaper);
        TextOutA(c.dc, 2, 0, ch, 1);
        return c.picture(kPaper);
    };
    // The degree sign sits high in the cell, above the baseline.
    c.clear(kPaper);
    TextOutA(c.dc, 2, 0, "\xB0", 1);
    const RECT degree = inkBox(c);
    EXPECT_FALSE(IsRectEmpty(&degree));
    EXPECT_LE(degree.bottom, 7);
    // The euro sign at 0x80 is a character of its own; 0x81 has none.
    EXPECT_NE(drawn("\x80"), drawn("\x81"));
    EXPECT_NE(drawn("\x80"), drawn("C"));
}

TEST_F(Text, OutputStaysInsideTheContext) {
    // Smaller than the glyphs, so the draws below cross the top left and the bottom right corners.
    GuardedPixels pixels(10, 6, PixelFormat::rgb565());
    HDC dc = standin::gdi::createSurfaceDC(pixels.buffer());
    EXPECT_TRUE(TextOutA(dc, -7, -5, "Wg", 2));
    EXPECT_TRUE(TextOutA(dc, 8, 4, "Wg", 2));
    // Adding any real text width to this x exceeds the int range, so clipping has to cope with
    // extreme positions. The call still succeeds with nothing to show.
    EXPECT_TRUE(TextOutA(dc, INT32_MAX - 3, INT32_MIN, "Wg", 2));
    EXPECT_TRUE(pixels.guardsIntact());
    EXPECT_FALSE(TextOutA(dc, 0, 0, "x", -1));
    standin::gdi::releaseSurfaceDC(dc);
}

TEST_F(Text, DrawTextBreaksLinesExpandsTabsAndClipsToTheRectangle) {
    DibCanvas c(120, 40, PixelFormat::bgr24());
    c.clear(kPaper);
    SetTextColor(c.dc, RGB(255, 255, 0));
    SetBkMode(c.dc, TRANSPARENT);
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc, &tm);
    const int h = tm.tmHeight;
    char text[] = "\tI\nsecond line that is far too long to fit";
    RECT r{0, 0, 60, 2 * h};
    DRAWTEXTPARAMS params{};
    // Four bytes too many: the call must draw nothing, return 0 and log the mismatch.
    params.cbSize = sizeof params + 4;
    EXPECT_EQ(DrawTextExA(c.dc, text, -1, &r, 0, &params), 0);
    EXPECT_EQ(standin::machine::Machine::current().log().recordsOf("size").back().text,
              "DrawTextExA DRAWTEXTPARAMS.cbSize " + std::to_string(sizeof params + 4) +
                  ", expected sizeof(DRAWTEXTPARAMS) (" + std::to_string(sizeof params) + ")");
    EXPECT_EQ(DrawTextExA(c.dc, text, -1, &r, DT_EXPANDTABS | DT_EDITCONTROL, nullptr), 2 * h);
    const RECT ink = inkBox(c);
    const RECT clip{0, 0, 60, 2 * h};
    EXPECT_TRUE(inside(ink, clip));
    EXPECT_GT(extent(c.dc, text + 3).cx, 60); // the second line is cut at the edge
    // The tab moves the first line's "I" to eight average widths.
    int firstInk = 120;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < h; ++y)
            if (GetPixel(c.dc, x, y) != kPaper) firstInk = std::min(firstInk, x);
    EXPECT_GE(firstInk, 8 * tm.tmAveCharWidth);
    EXPECT_LT(firstInk, 8 * tm.tmAveCharWidth + 4);

    // DT_CALCRECT only measures: the rectangle keeps its corner at (5, 5) and grows to the widest
    // line and the height of both.
    RECT measure{5, 5, 5, 5};
    char two[] = "ab\ncdef";
    EXPECT_EQ(DrawTextExA(c.dc, two, -1, &measure, DT_CALCRECT, nullptr), 2 * h);
    EXPECT_EQ(measure.right - measure.left, extent(c.dc, "cdef").cx);
    EXPECT_EQ(measure.bottom - measure.top, 2 * h);
}

TEST_F(Text, DrawTextCentresAndUnderlinesPrefixes) {
    DibCanvas c(60, 20, PixelFormat::bgr24());
    c.clear(kPaper);
    SetTextColor(c.dc, RGB(255, 255, 255));
    SetBkMode(c.dc, TRANSPARENT);
    RECT r{0, 0, 60, 20};
    // The ampersand is not drawn but underlines the next letter, so the expected box is measured
    // from the text without it.
    DrawTextA(c.dc, "&Go", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const SIZE s = extent(c.dc, "Go");
    const RECT ink = inkBox(c);
    // Both offsets round down: a 17 by 13 text in the 60 by 20 rectangle gives {21, 3, 38, 16}.
    const RECT box{(60 - s.cx) / 2, (20 - s.cy) / 2, (60 - s.cx) / 2 + s.cx,
                   (20 - s.cy) / 2 + s.cy};
    EXPECT_TRUE(inside(ink, box));
    // The underline of the G spans its whole advance, one row below the baseline.
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc, &tm);
    const SIZE g = extent(c.dc, "G");
    int underlined = 0;
    // Counts columns, not pixels: the break leaves a column at its first inked row, so a thicker
    // underline would not raise the count.
    for (int x = box.left; x < box.left + g.cx; ++x)
        for (int y = box.top + tm.tmAscent + 1; y < box.bottom; ++y)
            if (GetPixel(c.dc, x, y) != kPaper) {
                ++underlined;
                break;
            }
    EXPECT_EQ(underlined, g.cx);
}
