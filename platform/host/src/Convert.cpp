#include "host/Convert.h"

#include <cstring>
#include <utility>

namespace standin::host {
namespace {

// The direct-colour conversions are built twice, for the baseline and for processors with AVX2,
// and the faster one is chosen at load time.
#define STANDIN_CONVERSION __attribute__((target_clones("avx2", "default")))

// Eight pixels per load of their indices; the 1 KiB palette stays in the first-level cache,
// whatever the frame shows.
void convert8(const machine::PixelBuffer& src, const machine::Palette& palette, uint8_t* dst,
              int pitch) {
    const int width = src.width, height = src.height;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = src.row(y);
        uint8_t* out = dst + int64_t(y) * pitch;
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, in + x, 8); // little-endian: the leftmost pixel in the low byte
            for (int j = 0; j < 8; j += 2) {
                const uint64_t two = palette[eight >> (8 * j) & 0xFF] |
                                     uint64_t(palette[eight >> (8 * j + 8) & 0xFF]) << 32;
                std::memcpy(out + 4 * (x + j), &two, 8);
            }
        }
        for (; x < width; ++x) std::memcpy(out + 4 * x, &palette[in[x]], 4);
    }
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Words8 = uint16_t __attribute__((vector_size(16)));

template <class V> V loadVector(const uint8_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V> void storeVector(uint8_t* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

// 5-6-5 or 5-5-5: each channel widened by repeating its top bits, as rawToRgb does. Eight pixels
// at a time in 16-bit lanes: blue and green in one lane, red in another, the two interleaved into
// the 32-bit pixels.
template <bool Green6>
__attribute__((always_inline)) inline void convert16(const machine::PixelBuffer& src, uint8_t* dst,
                                                     int pitch) {
    constexpr int kRedShift = Green6 ? 11 : 10;
    const auto widened = [](auto v) { // one pixel or a vector of them
        const auto r = v >> kRedShift & 31, g = v >> 5 & (Green6 ? 63 : 31), b = v & 31;
        const auto g8 = Green6 ? (g << 2 | g >> 4) : (g << 3 | g >> 2);
        return std::pair{(g8 << 8 | b << 3 | b >> 2), (r << 3 | r >> 2)};
    };
    const int width = src.width, height = src.height; // locals: the stores cannot change them
    for (int y = 0; y < height; ++y) {
        // Rows need not be aligned (display.pitch_extra may be odd): pixels are read bytewise.
        const uint8_t* in = src.row(y);
        uint8_t* out = dst + int64_t(y) * pitch;
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const auto [greenBlue, red] = widened(loadVector<Words8>(in + 2 * x));
            storeVector(out + 4 * x,
                        __builtin_shufflevector(greenBlue, red, 0, 8, 1, 9, 2, 10, 3, 11));
            storeVector(out + 4 * x + 16,
                        __builtin_shufflevector(greenBlue, red, 4, 12, 5, 13, 6, 14, 7, 15));
        }
        for (; x < width; ++x) {
            const auto [greenBlue, red] =
                widened(uint32_t(in[2 * x]) | uint32_t(in[2 * x + 1]) << 8);
            const uint32_t pixel = red << 16 | greenBlue;
            std::memcpy(out + 4 * x, &pixel, 4);
        }
    }
}

STANDIN_CONVERSION void convert565(const machine::PixelBuffer& src, uint8_t* dst, int pitch) {
    convert16<true>(src, dst, pitch);
}

STANDIN_CONVERSION void convert555(const machine::PixelBuffer& src, uint8_t* dst, int pitch) {
    convert16<false>(src, dst, pitch);
}

// Sixteen pixels (three 16-byte vectors) at a time, each four of them shuffled from three bytes
// to four (the fourth byte of each is cleared after the shuffle).
STANDIN_CONVERSION void convert24(const machine::PixelBuffer& src, uint8_t* dst, int pitch) {
    const Bytes16 colour = {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0,
                            0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0};
    const int width = src.width, height = src.height; // locals: the stores cannot change them
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = src.row(y);
        uint8_t* out = dst + int64_t(y) * pitch;
        int x = 0;
        for (; x + 16 <= width; x += 16) {
            const Bytes16 a = loadVector<Bytes16>(in + 3 * x),
                          b = loadVector<Bytes16>(in + 3 * x + 16),
                          c = loadVector<Bytes16>(in + 3 * x + 32);
            uint8_t* o = out + 4 * x;
            storeVector(o, colour & __builtin_shufflevector(a, a, 0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8,
                                                            0, 9, 10, 11, 0));
            storeVector(o + 16, colour & __builtin_shufflevector(a, b, 12, 13, 14, 0, 15, 16, 17, 0,
                                                                 18, 19, 20, 0, 21, 22, 23, 0));
            storeVector(o + 32, colour & __builtin_shufflevector(b, c, 8, 9, 10, 0, 11, 12, 13, 0,
                                                                 14, 15, 16, 0, 17, 18, 19, 0));
            storeVector(o + 48, colour & __builtin_shufflevector(c, c, 4, 5, 6, 0, 7, 8, 9, 0, 10,
                                                                 11, 12, 0, 13, 14, 15, 0));
        }
        for (; x < width; ++x) {
            const uint32_t pixel =
                uint32_t(in[3 * x]) | uint32_t(in[3 * x + 1]) << 8 | uint32_t(in[3 * x + 2]) << 16;
            std::memcpy(out + 4 * x, &pixel, 4);
        }
    }
}

void convert32(const machine::PixelBuffer& src, uint8_t* dst, int pitch) {
    const size_t bytes = size_t(src.width) * 4;
    if (size_t(src.pitch) == bytes && size_t(pitch) == bytes) // one copy: a large one may stream
        return (void)std::memcpy(dst, src.bits, bytes * size_t(src.height));
    for (int y = 0; y < src.height; ++y) std::memcpy(dst + int64_t(y) * pitch, src.row(y), bytes);
}

} // namespace

void convertFrame(const machine::PixelBuffer& src, const machine::Palette& palette, uint8_t* dst,
                  int dstPitch) {
    switch (src.format.bitsPerPixel) {
    case 8:
        convert8(src, palette, dst, dstPitch);
        break;
    case 16:
        if (src.format.greenMask == 0x07E0)
            convert565(src, dst, dstPitch);
        else
            convert555(src, dst, dstPitch);
        break;
    case 24:
        convert24(src, dst, dstPitch);
        break;
    case 32:
        convert32(src, dst, dstPitch);
        break;
    default:
        break;
    }
}

} // namespace standin::host
