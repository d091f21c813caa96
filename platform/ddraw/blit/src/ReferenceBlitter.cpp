/*
 * Blits and fills one pixel at a time through readPixel and writePixel, with no conversion between
 * formats. A blit clips the destination, copies the whole source rectangle into a temporary, then
 * maps each visible destination pixel back to a source pixel. Its result is the number of source
 * bytes sampled, not of bytes written.
 */
#include <ddraw/blit/Blitter.h>

#include <algorithm>
#include <vector>

namespace standin::ddraw::blit {
namespace {

using machine::PixelBuffer;
using machine::readPixel;
using machine::writePixel;

uint32_t pixelMask(int bitsPerPixel) {
    // Shifting a 32-bit value by 32 is undefined, so full depth has its own case.
    return bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << bitsPerPixel) - 1;
}

class ReferenceBlitter final : public Blitter {
public:
    const char* name() const override { return "reference"; }

    int64_t blit(const PixelBuffer& dest, const RECT& destRect, const PixelBuffer& source,
                 const RECT& sourceRect, const Effects& effects, const RECT& clip) const override {
        const int destW = destRect.right - destRect.left, destH = destRect.bottom - destRect.top;
        const int sourceW = sourceRect.right - sourceRect.left;
        const int sourceH = sourceRect.bottom - sourceRect.top;
        const int left = std::max(clip.left, destRect.left),
                  right = std::min(clip.right, destRect.right);
        const int top = std::max(clip.top, destRect.top),
                  bottom = std::min(clip.bottom, destRect.bottom);
        // Past this test destW and destH are positive too, and the vector sizes below cannot come
        // from negative numbers.
        if (left >= right || top >= bottom || sourceW <= 0 || sourceH <= 0) return 0;

        // Everything is read before anything is written.
        std::vector<uint32_t> pixels(size_t(sourceW) * sourceH);
        for (int y = 0; y < sourceH; ++y)
            for (int x = 0; x < sourceW; ++x)
                pixels[size_t(y) * sourceW + x] =
                    readPixel(source.format, source.row(sourceRect.top + y), sourceRect.left + x);

        const uint32_t mask = pixelMask(source.format.bitsPerPixel);
        std::vector<bool> columnRead(sourceW), rowRead(sourceH);
        for (int y = top; y < bottom; ++y) {
            // Offsets count from the unclipped rectangle, so clipping never changes which source
            // row a destination row shows.
            int sy = sampleOf(y - destRect.top, destH, sourceH);
            if (effects.mirrorUpDown) sy = sourceH - 1 - sy;
            rowRead[sy] = true;
            for (int x = left; x < right; ++x) {
                int sx = sampleOf(x - destRect.left, destW, sourceW);
                if (effects.mirrorLeftRight) sx = sourceW - 1 - sx;
                columnRead[sx] = true;
                const uint32_t v = pixels[size_t(sy) * sourceW + sx];
                if (effects.keySource && v == (effects.key & mask)) continue;
                writePixel(dest.format, dest.row(y), x, v);
            }
        }
        // Keyed pixels count too, as they are marked before the key test. Three columns by five
        // rows at 4 bits are 60 bits, rounded up to 8 bytes.
        const int64_t columns = std::count(columnRead.begin(), columnRead.end(), true);
        const int64_t rows = std::count(rowRead.begin(), rowRead.end(), true);
        return (columns * rows * source.format.bitsPerPixel + 7) / 8;
    }

    // The rectangle is not clipped here; an empty one writes nothing.
    void fill(const PixelBuffer& dest, const RECT& rect, uint32_t raw) const override {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                writePixel(dest.format, dest.row(y), x, raw);
    }
};

} // namespace

const Blitter& referenceBlitter() {
    static const ReferenceBlitter blitter;
    return blitter;
}

} // namespace standin::ddraw::blit
