/*
 * Checks the conversion between raw pixel values and 0xRRGGBB colours, and the reading and writing
 * of single pixels in a row at depths from 1 to 32 bits.
 */
#include "machine/PixelFormat.h"

#include <gtest/gtest.h>

using namespace standin::machine;

TEST(PixelFormat, EveryDirectValueSurvivesARoundTripThroughRgb) {
    for (const PixelFormat& f : {PixelFormat::rgb565(), PixelFormat::rgb555()}) {
        // The 555 format uses 15 bits, so its values end below 0x8000.
        const uint32_t limit = f == PixelFormat::rgb555() ? 0x8000 : 0x10000;
        for (uint32_t raw = 0; raw < limit; ++raw)
            ASSERT_EQ(rgbToRaw(f, rawToRgb(f, raw)), raw) << f.bitsPerPixel << " " << raw;
    }
    EXPECT_EQ(rgbToRaw(PixelFormat::xrgb32(), 0x123456), 0x123456u);
}

TEST(PixelFormat, NarrowChannelsWidenToFullIntensity) {
    EXPECT_EQ(rawToRgb(PixelFormat::rgb565(), 0xFFFF), 0xFFFFFFu);
    EXPECT_EQ(rawToRgb(PixelFormat::rgb565(), 0xF800), 0xFF0000u);
    EXPECT_EQ(rawToRgb(PixelFormat::rgb555(), 0x001F), 0x0000FFu);
    EXPECT_EQ(rawToRgb(PixelFormat::rgb565(), 0x0000), 0u);
    // Red 0x08 becomes 1 of 31, green 0xFC becomes 63 of 63 and blue 0x08 becomes 1 of 31: 0x0800
    // + 0x07E0 + 0x0001 = 0x0FE1.
    EXPECT_EQ(rgbToRaw(PixelFormat::rgb565(), 0x08FC08), 0x0FE1u);
}

TEST(PixelFormat, PixelsReadBackAtEveryDepth) {
    struct Case {
        PixelFormat format;
        uint32_t value;
    };
    const Case cases[] = {{PixelFormat::indexed(1), 1},  {PixelFormat::indexed(4), 0xA},
                          {PixelFormat::indexed(8), 0xC3}, {PixelFormat::rgb565(), 0xBEEF},
                          {PixelFormat::bgr24(), 0x123456}, {PixelFormat::xrgb32(), 0x89ABCDEF}};
    for (const Case& c : cases) {
        uint8_t row[16] = {};
        // Writes the value between two zero pixels. At 1 and 4 bits neighbours share a byte, so a
        // write that touched more than its own bits would show up in one of the three reads.
        for (int x = 0; x < 3; ++x) writePixel(c.format, row, x, x == 1 ? c.value : 0);
        EXPECT_EQ(readPixel(c.format, row, 0), 0u) << c.format.bitsPerPixel;
        EXPECT_EQ(readPixel(c.format, row, 1), c.value) << c.format.bitsPerPixel;
        EXPECT_EQ(readPixel(c.format, row, 2), 0u) << c.format.bitsPerPixel;
    }
}
