/*
 * Clears colour and depth buffers and prepares what drawing needs to write to them: the usability
 * tests, the nearest-palette table and the conversion of a depth to its stored bits. Both clears
 * first test usable, then clip the area to the buffer, convert the value once and write it. Whole
 * pixels go through the blitter's fill, while a depth field that shares its word with other bits
 * is merged word by word.
 */
#include <d3d/raster/Targets.h>

#include <d3d/raster/ColourCodec.h>
#include "PixelMemory.h"

#include <ddraw/blit/Blitter.h>

#include <algorithm>

namespace standin::d3d::raster {

Rect intersect(Rect a, Rect b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Builds the table once, with 32768 x 256 comparisons, so that a later match needs no search. The
// index holds five bits each of red, green and blue, red highest.
PaletteMatch::PaletteMatch(const std::array<uint32_t, 256>& colours)
    : colours_(colours), table_(32768) {
    for (uint32_t i = 0; i < 32768; ++i) {
        // The colour a 5-bit cell stands for: its channels widened as the machine widens them.
        auto widen = [](uint32_t v) { return int((v << 3) | (v >> 2)); };
        // Repeating the top bits in the low ones makes the range reach both ends: 31 becomes 255,
        // and 16 becomes 132.
        const int r = widen(i >> 10), g = widen((i >> 5) & 31), b = widen(i & 31);
        int best = 0, bestDistance = 1 << 30;
        for (int e = 0; e < 256; ++e) {
            const int dr = int((colours[e] >> 16) & 0xFF) - r;
            const int dg = int((colours[e] >> 8) & 0xFF) - g;
            const int db = int(colours[e] & 0xFF) - b;
            const int distance = dr * dr + dg * dg + db * db;
            // The strict comparison lets the lowest index win among equally near or duplicate
            // entries.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = e;
            }
        }
        table_[i] = uint8_t(best);
    }
}

// An 8-bit target needs a palette, since its pixels are indices and colours must be matched to
// them.
bool RenderTarget::usable() const {
    const int bits = pixels.format.bitsPerPixel;
    return pixels.bits && pixels.width > 0 && pixels.height > 0 &&
           (bits == 8 ? palette != nullptr : bits == 16 || bits == 24 || bits == 32);
}

bool DepthBuffer::usable() const {
    // The mask must be one unbroken run of ones: 0x00FFFFFF passes, 0x0F0F does not. Zero is
    // tested first, because a field of no bits would mean a shift by 32, which is undefined.
    const machine::Channel field = machine::channelOf(mask);
    const bool contiguous =
        mask != 0 && (mask >> field.shift) == (0xFFFFFFFFu >> (32 - field.bits));
    return bits && width > 0 && height > 0 && (bitsPerPixel == 16 || bitsPerPixel == 32) &&
           contiguous && (bitsPerPixel == 32 || mask <= 0xFFFF);
}

namespace {

// Sets every pixel of area (already inside the buffer) to raw, through the blitters' fill.
void fill(const machine::PixelBuffer& buffer, Rect area, uint32_t raw) {
    if (area.empty()) return;
    ddraw::blit::fastBlitter().fill(buffer, RECT{area.left, area.top, area.right, area.bottom},
                                    raw);
}

} // namespace

void clearTarget(const RenderTarget& target, Rect area, uint32_t argb) {
    if (!target.usable()) return;
    const machine::PixelBuffer& p = target.pixels;
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // A palettised target stores the nearest entry's index and drops the alpha; other formats pack
    // all four channels.
    const uint32_t raw = p.format.palettised()
                             ? target.palette->nearest(r, g, b)
                             : ColourCodec::of(p.format).pack(r, g, b, argb >> 24);
    fill(p, intersect(area, {0, 0, p.width, p.height}), raw);
}

uint32_t depthValue(const DepthBuffer& depth, float z) {
    const machine::Channel c = machine::channelOf(depth.mask);
    const double full = double(depth.mask >> c.shift);
    // NaN fails z > 0 and so becomes 0.
    const double clamped = z > 0 ? (z < 1 ? z : 1) : 0;
    // Rounds to the nearest step of the field: with mask 0xFFFF, 0.5 gives 32768. The sum is done
    // in double because a float cannot hold the full 32-bit maximum plus a half.
    return uint32_t(clamped * full + 0.5) << c.shift;
}

void clearDepth(const DepthBuffer& depth, Rect area, float z) {
    if (!depth.usable()) return;
    area = intersect(area, {0, 0, depth.width, depth.height});
    const int bytes = depth.bitsPerPixel / 8;
    const uint32_t value = depthValue(depth, z);
    // When the mask covers the whole word there is nothing to preserve, and the words can be
    // filled as plain numbers.
    if (depth.mask == (bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu)) {
        const machine::PixelBuffer words{depth.bits, depth.width, depth.height, depth.pitch,
                                         machine::PixelFormat::indexed(depth.bitsPerPixel)};
        fill(words, area, value);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // The bits outside the mask must survive: with mask 0x00FFFFFF the top byte of each
            // word is read and written back unchanged.
            uint8_t* word = depth.row(y) + int64_t(x) * bytes;
            store(word, (load(word, bytes) & ~depth.mask) | value, bytes);
        }
}

} // namespace standin::d3d::raster
