/*
 * Copies pixels between small bitmaps with BitBlt and StretchBlt and compares the results with
 * values worked out by hand. GetPixel is used where the colour matters, and raw pixel values where
 * the chosen index or the exact bits matter. Between them the tests cover depth conversion,
 * scaling and mirroring, monochrome mapping, raster operations, overlapping copies and clipping at
 * the source's edge. Brushes and bitmaps made by hand are taken out of their context before they
 * are deleted.
 */
#include "GdiFixture.h"

#include <gdi/Colors.h>

using namespace gditest;
using standin::machine::PixelFormat;

namespace {

// Direct-colour formats have no colour table, so they get an empty one.
std::vector<uint32_t> defaultColors(const PixelFormat& f) {
    if (!f.palettised()) return {};
    const auto d = standin::gdi::defaultPalette(f.bitsPerPixel);
    return {d.begin(), d.end()};
}

// One-bit bitmaps are absent because they convert by the text and background colours, which have a
// test of their own.
const PixelFormat kFormats[] = {PixelFormat::indexed(4), PixelFormat::indexed(8),
                                PixelFormat::rgb565(),   PixelFormat::rgb555(),
                                PixelFormat::bgr24(),    PixelFormat::xrgb32()};

} // namespace

class Blits : public GdiTest {};

TEST_F(Blits, BitBltConvertsBetweenEveryPairOfDepths) {
    // Colours every depth holds exactly.
    const COLORREF colors[4] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255)};
    for (const PixelFormat& from : kFormats) {
        DibCanvas src(4, 1, from, defaultColors(from));
        for (int x = 0; x < 4; ++x) SetPixel(src.dc, x, 0, colors[x]);
        for (const PixelFormat& to : kFormats) {
            // Two pixels wider than the copy, which goes to columns 1 to 4, so that a column on
            // each side stays untouched.
            DibCanvas dst(6, 1, to, defaultColors(to));
            ASSERT_TRUE(BitBlt(dst.dc, 1, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(GetPixel(dst.dc, x + 1, 0), colors[x])
                    << from.bitsPerPixel << " to " << to.bitsPerPixel << " at " << x;
            // Neither end column was written, so both must still hold the same initial colour.
            EXPECT_EQ(GetPixel(dst.dc, 5, 0), GetPixel(dst.dc, 0, 0));
        }
    }
}

TEST_F(Blits, AnEightBitDestinationTakesTheNearestColourOfItsOwnPalette) {
    DibCanvas src(2, 1, PixelFormat::bgr24());
    SetPixel(src.dc, 0, 0, RGB(250, 10, 10));
    SetPixel(src.dc, 1, 0, RGB(20, 20, 200));
    // Entries 1 and 3 are the same red, and the expected 1 shows that the lower index wins a tie.
    DibCanvas dst(2, 1, PixelFormat::indexed(8), {0x000000, 0xFF0000, 0x0000FF, 0xFF0000});
    BitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.raw(0, 0), 1u);
    EXPECT_EQ(dst.raw(1, 0), 2u);
}

TEST_F(Blits, StretchBltTakesTheNearestPixelAndMirrorsOnOppositeSigns) {
    DibCanvas src(4, 2, PixelFormat::indexed(8), defaultColors(PixelFormat::indexed(8)));
    // Stores raw indices that tell row and column: 1 to 4 in the upper row, 11 to 14 in the lower.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) standin::machine::writePixel(src.format, src.row(y), x, 10 * y + x + 1);
    const auto rows = [](const DibCanvas& c) {
        std::vector<std::vector<uint32_t>> out(size_t(c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) out[size_t(y)].push_back(c.raw(x, y));
        return out;
    };
    // Source and destination share one colour table, so indices come through unchanged and can be
    // compared directly.
    DibCanvas big(8, 4, src.format, defaultColors(src.format));
    StretchBlt(big.dc, 0, 0, 8, 4, src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(rows(big)[1], (std::vector<uint32_t>{1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(rows(big)[2], (std::vector<uint32_t>{11, 11, 12, 12, 13, 13, 14, 14}));

    DibCanvas small(2, 1, src.format, defaultColors(src.format));
    // Halving reads source columns 0 and 2 of the lower row, hence 11 and 13.
    StretchBlt(small.dc, 0, 0, 2, 1, src.dc, 0, 1, 4, 1, SRCCOPY);
    EXPECT_EQ(rows(small)[0], (std::vector<uint32_t>{11, 13}));

    DibCanvas mirror(4, 2, src.format, defaultColors(src.format));
    // Starting at 4 with width -4 covers the same columns 0 to 3, but from right to left.
    StretchBlt(mirror.dc, 4, 0, -4, 2, src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(rows(mirror)[0], (std::vector<uint32_t>{4, 3, 2, 1}));
    // The same idea on the source side: from y 2 with height -2 the lower row is read first, so it
    // lands on top.
    StretchBlt(mirror.dc, 0, 0, 4, 2, src.dc, 0, 2, 4, -2, SRCCOPY);
    EXPECT_EQ(rows(mirror)[0], (std::vector<uint32_t>{11, 12, 13, 14}));
}

TEST_F(Blits, MonochromeBitmapsMapThroughTheTextAndBackgroundColours) {
    const uint8_t bits[2] = {0xA0, 0}; // 1 0 1 0, rows padded to 16 bits
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);
    DibCanvas colour(4, 1, PixelFormat::bgr24());
    SetTextColor(colour.dc, RGB(255, 0, 0));
    SetBkColor(colour.dc, RGB(0, 0, 255));
    BitBlt(colour.dc, 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(0, 0, 255)); // set bits: background
    EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(255, 0, 0)); // clear bits: text colour

    // Back to monochrome: the source's background colour becomes the set bit.
    SetBkColor(colour.dc, RGB(255, 0, 0));
    BitBlt(monoDc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
    // The source line is now blue, red, blue, red. Blue differs from the background colour and
    // turns black; red matches it and turns white.
    EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(255, 255, 255));
    SelectObject(monoDc, old);
    DeleteDC(monoDc);
    DeleteObject(mono);
}

TEST_F(Blits, RasterOperationsCombinePatternSourceAndDestination) {
    const std::vector<uint32_t> palette = defaultColors(PixelFormat::indexed(8));
    DibCanvas src(1, 1, PixelFormat::indexed(8), palette);
    DibCanvas dst(1, 1, PixelFormat::indexed(8), palette);
    // Written straight into the row because the operations below work on index bits, not on
    // colours.
    src.row(0)[0] = 0x3C;
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0)); // index 249 = 0xF9
    SelectObject(dst.dc, brush);
    // With destination 0xF0, source 0x3C and pattern 0xF9: SRCAND is 0xF0 & 0x3C = 0x30, PATINVERT
    // is 0xF0 ^ 0xF9 = 0x09, and MERGECOPY is 0xF9 & 0x3C = 0x38.
    const std::pair<DWORD, uint8_t> cases[] = {
        {SRCCOPY, 0x3C},   {SRCAND, 0x30},     {SRCPAINT, 0xFC}, {SRCINVERT, 0xCC},
        {DSTINVERT, 0x0F}, {NOTSRCCOPY, 0xC3}, {PATCOPY, 0xF9},  {PATINVERT, 0x09},
        {BLACKNESS, 0x00}, {WHITENESS, 0xFF},  {MERGECOPY, 0x38}};
    for (const auto& [rop, expected] : cases) {
        // Each operation overwrites the destination, so it is set anew for every case.
        dst.row(0)[0] = 0xF0;
        EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, rop));
        EXPECT_EQ(dst.row(0)[0], expected) << std::hex << rop;
    }
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY)); // needs a source
    // BLACKNESS reads no source, so a null one is accepted.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(Blits, CopiesWithinOneBitmapReadTheOriginal) {
    // Four-bit pixels share bytes, so a shift by one pixel crosses byte halves; 24-bit pixels move
    // by whole bytes. The values 1 to 12 fit both.
    for (const PixelFormat& f : {PixelFormat::indexed(4), PixelFormat::bgr24()}) {
        DibCanvas c(6, 2, f, defaultColors(f));
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 2; ++y)
                standin::machine::writePixel(f, c.row(y), x, uint32_t(x + 1 + 6 * y));
        // Source and destination overlap by five columns. A plain left-to-right copy would spread
        // the first 1 over the whole row; the right result is 1 1 2 3 4 5.
        BitBlt(c.dc, 1, 0, 5, 2, c.dc, 0, 0, SRCCOPY);
        EXPECT_EQ(c.raw(1, 0), 1u) << f.bitsPerPixel;
        EXPECT_EQ(c.raw(5, 0), 5u) << f.bitsPerPixel;
        BitBlt(c.dc, 0, 1, 6, 1, c.dc, 0, 0, SRCCOPY);
        EXPECT_EQ(c.raw(3, 1), 3u) << f.bitsPerPixel;
    }
}

TEST_F(Blits, OnlyThePartInsideTheSourceIsCopied) {
    DibCanvas src(2, 2, PixelFormat::bgr24());
    src.clear(RGB(255, 255, 255));
    DibCanvas dst(4, 4, PixelFormat::bgr24());
    dst.clear(RGB(9, 9, 9));
    // Source pixel (0, 0) lands on (1, 1). Destination pixels whose source would lie outside the 2
    // x 2 picture keep their colour.
    BitBlt(dst.dc, 0, 0, 4, 4, src.dc, -1, -1, SRCCOPY);
    EXPECT_EQ(dst.picture(RGB(9, 9, 9)), "....\n"
                                         ".##.\n"
                                         ".##.\n"
                                         "....\n");
}
