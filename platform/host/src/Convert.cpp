#include "host/Convert.h"

#include <cstring>
#include <vector>

namespace standin::host {
namespace {

// The direct-colour conversions are built twice, for the baseline and for processors with AVX2,
// and the faster one is chosen at load time.
#define STANDIN_CONVERSION __attribute__((target_clones("avx2", "default")))

// Every pair of palette indices and the two pixels it shows, made again only when the palette
// changes (a 512 KiB table: two pixels for one look-up).
const uint64_t* pairTable(const standin::machine::Palette& palette) {
    static standin::machine::Palette made{};
    static std::vector<uint64_t> table;
    if (table.empty() || made != palette) {
        made = palette;
        table.resize(65536);
        for (uint32_t high = 0; high < 256; ++high)
            for (uint32_t low = 0; low < 256; ++low)
                table[high << 8 | low] = uint64_t(palette[low]) | uint64_t(palette[high]) << 32;
    }
    return table.data();
}

void convert8(const standin::machine::PixelBuffer& src, const standin::machine::Palette& palette, uint8_t* dst,
              int pitch) {
    const uint64_t* pairs = pairTable(palette);
    const int width = src.width, height = src.height;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = src.row(y);
        uint8_t* out = dst + int64_t(y) * pitch;
        int x = 0;
        for (; x + 2 <= width; x += 2) {
            uint16_t two;
            std::memcpy(&two, in + x, 2); // little-endian: the left pixel in the low byte
            std::memcpy(out + 4 * x, &pairs[two], 8);
        }
        if (x < width) {
            const uint32_t last = palette[in[x]];
            std::memcpy(out + 4 * x, &last, 4);
        }
    }
}

// 5-6-5 or 5-5-5: each channel widened by repeating its top bits, as rawToRgb does.
template <bool Green6>
__attribute__((always_inline)) inline void convert16(const standin::machine::PixelBuffer& src, uint8_t* dst,
                                                     int pitch) {
    const int width = src.width, height = src.height; // locals: the stores cannot change them
    for (int y = 0; y < height; ++y) {
        // Rows need not be aligned (display.pitch_extra may be odd): pixels are read bytewise.
        const uint8_t* __restrict in = src.row(y);
        uint32_t* __restrict out = reinterpret_cast<uint32_t*>(dst + int64_t(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = uint32_t(in[2 * x]) | uint32_t(in[2 * x + 1]) << 8;
            const uint32_t r = (v >> (Green6 ? 11 : 10)) & 31;
            const uint32_t g = Green6 ? (v >> 5) & 63 : (v >> 5) & 31;
            const uint32_t b = v & 31;
            const uint32_t r8 = (r << 3) | (r >> 2);
            const uint32_t g8 = Green6 ? (g << 2) | (g >> 4) : (g << 3) | (g >> 2);
            const uint32_t b8 = (b << 3) | (b >> 2);
            out[x] = r8 << 16 | g8 << 8 | b8;
        }
    }
}

STANDIN_CONVERSION void convert565(const standin::machine::PixelBuffer& src, uint8_t* dst, int pitch) {
    convert16<true>(src, dst, pitch);
}

STANDIN_CONVERSION void convert555(const standin::machine::PixelBuffer& src, uint8_t* dst, int pitch) {
    convert16<false>(src, dst, pitch);
}

STANDIN_CONVERSION void convert24(const standin::machine::PixelBuffer& src, uint8_t* dst, int pitch) {
    const int width = src.width, height = src.height; // locals: the stores cannot change them
    for (int y = 0; y < height; ++y) {
        const uint8_t* __restrict in = src.row(y);
        uint32_t* __restrict out = reinterpret_cast<uint32_t*>(dst + int64_t(y) * pitch);
        for (int x = 0; x < width; ++x)
            out[x] =
                uint32_t(in[3 * x]) | uint32_t(in[3 * x + 1]) << 8 | uint32_t(in[3 * x + 2]) << 16;
    }
}

void convert32(const standin::machine::PixelBuffer& src, uint8_t* dst, int pitch) {
    const size_t bytes = size_t(src.width) * 4;
    for (int y = 0; y < src.height; ++y) std::memcpy(dst + int64_t(y) * pitch, src.row(y), bytes);
}

} // namespace

void convertFrame(const standin::machine::PixelBuffer& src, const standin::machine::Palette& palette, uint8_t* dst,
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
