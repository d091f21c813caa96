/*
 * Checks colour matching and conversion on two levels. The first tests call nearestIndex,
 * pixelOfRgb and rgbOfPixel directly with 0xRRGGBB values. The later ones go through device
 * contexts and compare what SetPixel and GetPixel return with the raw value in memory. The last
 * group reads the system palette through contexts of different kinds and lets the machine profile
 * decide the palette use. Expected values are exact, so a change in rounding, widening or
 * tie-breaking shows up here.
 */
#include "GdiFixture.h"

#include <gdi/Colors.h>
#include <gdi/DisplayDC.h>
#include <gdi/SurfaceDC.h>
#include <testing/MachineBoot.h>

#include <cstring>

using namespace gditest;
using standin::machine::PixelFormat;

TEST(Colors, EverySystemPaletteColourIsItsOwnNearestIndex) {
    bootMachine();
    const auto& p = standin::gdi::systemPalette();
    EXPECT_EQ(p[0], 0x000000u);
    EXPECT_EQ(p[255], 0xFFFFFFu);
    EXPECT_EQ(p[57], 0x336699u); // in the colour cube after the static colours
    // This holds only while the palette has no repeated colour: ties go to the lowest index, so a
    // duplicate further up would be answered with the lower one.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(standin::gdi::nearestIndex(p, p[i]), i) << i;
}

TEST(Colors, NearestIndexPrefersTheLowestAmongEquals) {
    const std::vector<uint32_t> spread = {0x0A0000, 0x000A00, 0x00000A};
    const std::vector<uint32_t> twins = {0x202020, 0x101010, 0x101010};
    EXPECT_EQ(standin::gdi::nearestIndex(spread, 0x000000), 0);
    // Entry 2 is off by 5 in blue alone; the other two are off by 10 in their own channel and by 5
    // in blue as well.
    EXPECT_EQ(standin::gdi::nearestIndex(spread, 0x000005), 2);
    EXPECT_EQ(standin::gdi::nearestIndex(twins, 0x101010), 1);
    EXPECT_EQ(standin::gdi::nearestIndex(twins, 0x181818), 0); // 8 away from both: the lower index
    EXPECT_EQ(standin::gdi::nearestIndex({}, 0x101010), -1);
}

TEST(Colors, EachDepthHasItsOwnRule) {
    const std::vector<uint32_t> custom = {0xFF0000, 0x00FF00, 0x0000FF, 0x00FF00};
    struct Case {
        PixelFormat format;
        std::vector<uint32_t> palette;
        uint32_t rgb;
        uint32_t raw;
    };
    // The 16-bit formats keep the top bits of each channel. For 0x08FC08 in 565 that is 0x08 >> 3
    // = 1, 0xFC >> 2 = 63 and 1 again, so 1 << 11 | 63 << 5 | 1 = 0x0FE1.
    const Case cases[] = {
        {PixelFormat::indexed(1), {}, 0x7F7F7F, 0},  // nearer black
        {PixelFormat::indexed(1), {}, 0x808080, 1},  // nearer white
        {PixelFormat::indexed(4), {}, 0xF00000, 9},  // bright red of the 16 colours
        {PixelFormat::indexed(8), {}, 0x336699, 57}, // system palette, exact
        {PixelFormat::indexed(8), custom, 0x10E010, 1},
        {PixelFormat::indexed(8), custom, 0x00F000, 1}, // equal to 1 and 3: the lower
        {PixelFormat::rgb565(), {}, 0xFFFFFF, 0xFFFF},
        {PixelFormat::rgb565(), {}, 0x08FC08, 0x0FE1},
        {PixelFormat::rgb565(), {}, 0x070307, 0x0000}, // truncated, not rounded
        {PixelFormat::rgb555(), {}, 0x0F0F0F, 0x0421},
        {PixelFormat::bgr24(), {}, 0x123456, 0x123456},
        {PixelFormat{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, 0x123456, 0x123456},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(standin::gdi::pixelOfRgb(c.format, c.palette, c.rgb), c.raw)
            << c.format.bitsPerPixel << " " << std::hex << c.rgb;
        // An empty palette means the default one of that depth, so the way back can be checked
        // against defaultPalette. Rows with custom colours or direct formats skip this.
        if (c.format.palettised() && c.palette.empty()) {
            EXPECT_EQ(standin::gdi::rgbOfPixel(c.format, c.palette, c.raw),
                      standin::gdi::defaultPalette(c.format.bitsPerPixel)[c.raw]);
        }
    }
    EXPECT_EQ(standin::gdi::rgbOfPixel(PixelFormat::indexed(8), custom, 7), 0u); // no such colour
}

class PixelRoundTrip : public GdiTest {};

TEST_F(PixelRoundTrip, SetPixelStoresTheConvertedValueAndGetPixelReadsItBack) {
    struct Case {
        PixelFormat format;
        COLORREF color;
        uint32_t raw;
        COLORREF back;
    };
    // COLORREF has red in its low byte, while raw follows the masks of the format. The back column
    // shows short channels being widened: in 555 green 0x80 is stored as 16 and returns as 16 << 3
    // | 16 >> 2 = 0x84.
    const Case cases[] = {
        {PixelFormat::indexed(1), RGB(200, 200, 200), 1, RGB(255, 255, 255)},
        {PixelFormat::indexed(4), RGB(0, 0, 250), 12, RGB(0, 0, 255)},
        {PixelFormat::indexed(8), RGB(0x33, 0x66, 0x99), 57, RGB(0x33, 0x66, 0x99)},
        {PixelFormat::rgb565(), RGB(0x08, 0xFC, 0x08), 0x0FE1, RGB(0x08, 0xFF, 0x08)},
        {PixelFormat::rgb555(), RGB(0xFF, 0x80, 0x00), 0x7E00, RGB(0xFF, 0x84, 0x00)},
        {PixelFormat::bgr24(), RGB(0x12, 0x34, 0x56), 0x123456, RGB(0x12, 0x34, 0x56)},
        {PixelFormat::xrgb32(), RGB(0x12, 0x34, 0x56), 0x123456, RGB(0x12, 0x34, 0x56)},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> colors;
        // A DIB section takes its colours from the table passed with it, so the default palette
        // has to be spelled out here.
        if (c.format.palettised()) {
            const auto d = standin::gdi::defaultPalette(c.format.bitsPerPixel);
            colors.assign(d.begin(), d.end());
        }
        DibCanvas canvas(4, 2, c.format, colors);
        // SetPixel returns the colour that was really stored, not the one asked for.
        EXPECT_EQ(SetPixel(canvas.dc, 1, 1, c.color), c.back) << c.format.bitsPerPixel;
        EXPECT_EQ(canvas.raw(1, 1), c.raw) << c.format.bitsPerPixel;
        // At 1 and 4 bits this neighbour shares a byte with the pixel just written, so the write
        // must merge its bits into that byte.
        EXPECT_EQ(canvas.raw(0, 1), 0u) << c.format.bitsPerPixel;
        EXPECT_EQ(GetPixel(canvas.dc, 1, 1), c.back) << c.format.bitsPerPixel;
    }
}

TEST_F(PixelRoundTrip, WritesIntoAnAlphaFormatLeaveTheAlphaBits) {
    DibCanvas canvas(2, 1, PixelFormat::xrgb32());
    // The source pixels get 0xFF in their unused top byte, which BitBlt must not carry over the
    // 0x80 in the alpha bits of the destination.
    std::memset(canvas.bits, 0xFF, 8);
    gditest::GuardedPixels pixels(2, 1, PixelFormat{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000});
    std::memset(pixels.memory.data() + pixels.kGuard, 0x80, 8);
    HDC surface = standin::gdi::createSurfaceDC(pixels.buffer());
    SetPixel(surface, 0, 0, RGB(1, 2, 3));
    EXPECT_EQ(standin::machine::readPixel(pixels.format, pixels.buffer().row(0), 0), 0x80010203u);
    ASSERT_TRUE(BitBlt(surface, 1, 0, 1, 1, canvas.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(standin::machine::readPixel(pixels.format, pixels.buffer().row(0), 1), 0x80FFFFFFu);
    EXPECT_TRUE(standin::gdi::releaseSurfaceDC(surface));
}

class SystemPalette : public GdiTest {};

TEST_F(SystemPalette, AllEntriesAreReadFromAnyContext) {
    HDC dc = CreateCompatibleDC(nullptr);
    PALETTEENTRY entries[256];
    // The filler exposes fields that are left unwritten; peFlags, for one, has to be set to 0.
    std::memset(entries, 0x55, sizeof entries);
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, entries), 256u);
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = standin::gdi::systemPalette()[size_t(i)];
        EXPECT_EQ(entries[i].peRed, BYTE(c >> 16));
        EXPECT_EQ(entries[i].peGreen, BYTE(c >> 8));
        EXPECT_EQ(entries[i].peBlue, BYTE(c));
        EXPECT_EQ(entries[i].peFlags, 0);
    }
    // Only entries 250 to 255 are left from this start, so the count is cut to 6. A null array
    // just asks for the number of entries.
    EXPECT_EQ(GetSystemPaletteEntries(dc, 250, 10, entries), 6u);
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, nullptr), 256u);
    EXPECT_EQ(GetSystemPaletteEntries(nullptr, 0, 256, entries), 0u);
    DeleteDC(dc);
}

TEST_F(SystemPalette, An8BitDisplayAnswersItsOwnPalette) {
    std::vector<uint32_t> hardware(256);
    // A grey ramp: entry 11 is 11 * 0x010101 = 0x0B0B0B. The 8-bit display must report it, while
    // the 565 display answers with the system palette although it was given the same ramp.
    for (size_t i = 0; i < 256; ++i) hardware[i] = uint32_t(i) * 0x010101;
    for (const PixelFormat& format : {PixelFormat::indexed(8), PixelFormat::rgb565()}) {
        GuardedPixels screen(8, 8, format);
        HDC dc = standin::gdi::createDisplayDC(screen.buffer(), hardware,
                                          std::vector<RECT>{{0, 0, 8, 8}}, {0, 0});
        PALETTEENTRY e[256];
        ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 256, e), 256u);
        const uint32_t expected11 = format.palettised() ? 0x0B0B0B : standin::gdi::systemPalette()[11];
        EXPECT_EQ(uint32_t(e[11].peRed) << 16 | e[11].peGreen << 8 | e[11].peBlue, expected11);
        EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, format.palettised());
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), format.bitsPerPixel);
        standin::gdi::releaseDisplayDC(dc);
    }
}

TEST_F(SystemPalette, UseComesFromTheProfile) {
    HDC dc = CreateCompatibleDC(nullptr);
    const std::pair<const char*, UINT> cases[] = {{"static", SYSPAL_STATIC},
                                                  {"nostatic", SYSPAL_NOSTATIC},
                                                  {"nostatic256", SYSPAL_NOSTATIC256},
                                                  {"sometimes", SYSPAL_ERROR}};
    for (const auto& [value, use] : cases) {
        // The context stays the same while the profile changes, so the setting has to be looked up
        // at each call. A word outside the known three gives SYSPAL_ERROR.
        standin::machine::Machine::current().profile().set("system.palette_use", value);
        EXPECT_EQ(GetSystemPaletteUse(dc), use) << value;
    }
    DeleteDC(dc);
}
