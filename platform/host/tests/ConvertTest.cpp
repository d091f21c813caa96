/*
 * Checks convertFrame, which turns frames of several pixel formats into 32-bit colours. The frame
 * helper writes a source picture pixel by pixel, converted runs the conversion into a tightly
 * packed buffer, and the tests compare each result with rawToRgb, the palette or the raw pixel.
 */
#include "host/Convert.h"

#include <gtest/gtest.h>

#include <vector>

using namespace standin::machine;

namespace {

// A frame of width x height in format with rows padded by padding bytes, filled by value(x, y).
template <typename F>
std::vector<uint8_t> frame(PixelFormat format, int width, int height, F value, PixelBuffer& view,
                           int padding = 5) {
    const int pitch = int(format.rowBytes(width)) + padding;
    // Padding keeps the 0xEE filling, so a converter that ignores the pitch picks up wrong pixels.
    std::vector<uint8_t> bits(size_t(pitch) * size_t(height), 0xEE);
    // The view points into bits, so the caller must keep the returned vector for as long as it
    // uses the view.
    view = {bits.data(), width, height, pitch, format};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) writePixel(format, view.row(y), x, value(x, y));
    return bits;
}

std::vector<uint32_t> converted(const PixelBuffer& src, const Palette& palette) {
    // The filler has a non-zero top byte, so a pixel the conversion skips cannot pass for a
    // colour.
    std::vector<uint32_t> out(size_t(src.width) * size_t(src.height), 0xDEADBEEF);
    standin::host::convertFrame(src, palette, reinterpret_cast<uint8_t*>(out.data()),
                                src.width * 4);
    return out;
}

} // namespace

TEST(Convert, SixteenBitPixelsShowAsTheirColoursInBothLayouts) {
    for (const PixelFormat f : {PixelFormat::rgb565(), PixelFormat::rgb555()}) {
        PixelBuffer view;
        // 256 x 256 pixels hold each 16-bit value once, with value v at index v of the output:
        // 0x0102 sits at x 2, y 1.
        const auto bits = frame(
            f, 256, 256, [](int x, int y) { return uint32_t(y * 256 + x); }, view);
        const auto out = converted(view, {});
        for (uint32_t v = 0; v < 65536; ++v)
            ASSERT_EQ(out[v], rawToRgb(f, v & (f == PixelFormat::rgb555() ? 0x7FFF : 0xFFFF)))
                << f.greenMask << " " << v;
    }
}

TEST(Convert, EightBitGoesThroughThePaletteAndDirectDepthsKeepTheirBytes) {
    Palette palette{};
    // The mask cuts the carry out of the top byte: entry 255 would be 0x10100FD and becomes
    // 0x0100FD.
    for (int i = 0; i < 256; ++i) palette[i] = uint32_t(i) * 0x010203u & 0xFFFFFF;
    // Rows of whole groups of pixels and a few more, padded or back to back.
    constexpr int kWidth = 37, kHeight = 3;
    for (const int padding : {5, 0})
        for (const PixelFormat f :
             {PixelFormat::indexed(8), PixelFormat::bgr24(), PixelFormat::xrgb32()}) {
            PixelBuffer view;
            const auto bits = frame(
                f, kWidth, kHeight,
                [](int x, int y) { return uint32_t(0x123456 + x * 0x10107 + y * 0x3F) & 0xFFFFFF; },
                view, padding);
            const auto out = converted(view, palette);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    // The raw value is read back from the frame because an 8-bit pixel cannot hold
                    // the 24-bit number the lambda gives.
                    const uint32_t raw = readPixel(f, view.row(y), x);
                    ASSERT_EQ(out[size_t(y) * kWidth + x], f.palettised() ? palette[raw] : raw)
                        << f.bitsPerPixel << " bpp, padding " << padding << ", at " << x << ","
                        << y;
                }
        }
}
