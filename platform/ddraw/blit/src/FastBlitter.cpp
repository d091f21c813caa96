/*
 * Runs blits and fills as row loops over kernels chosen by bytes per pixel, taking the simplest
 * route a request allows. blit first tries a plain copy, then moves an overlapping source into
 * per-thread memory, and then either draws a same-size keyed sprite or works row by row, with a
 * column map where the width changes or mirrors. Formats below 8 bits go to the reference blitter.
 */
#include "FastBlitter.h"

#include <sdk/Rects.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

namespace standin::ddraw::blit {
namespace {

using machine::PixelBuffer;

using sdk::heightOf;
using sdk::intersection;
using sdk::isEmpty;
using sdk::widthOf;

// Used in asserts alone, which vanish when NDEBUG is defined.
[[maybe_unused]] bool inside(const RECT& r, const PixelBuffer& b) {
    return sdk::inside(r, sdk::wholeOf(b.width, b.height));
}

// The product is widened to 64 bits before it is added to the row address.
uint8_t* pixelAt(const PixelBuffer& b, int x, int y, int bytesPerPixel) {
    return b.row(y) + int64_t(x) * bytesPerPixel;
}

// Whether the bytes from the first to the last pixel of two non-empty rectangles intersect.
bool overlaps(const PixelBuffer& a, const RECT& ra, const PixelBuffer& b, const RECT& rb,
              int bytesPerPixel) {
    const auto first = [&](const PixelBuffer& p, const RECT& r) {
        return reinterpret_cast<uintptr_t>(pixelAt(p, r.left, r.top, bytesPerPixel));
    };
    const auto end = [&](const PixelBuffer& p, const RECT& r) {
        return reinterpret_cast<uintptr_t>(pixelAt(p, r.right, r.bottom - 1, bytesPerPixel));
    };
    // Compares whole address ranges, so it may report an overlap where no pixel is shared: columns
    // 0-9 and 10-19 of the same several rows interleave in memory and count as overlapping. That
    // costs a slower route, not a wrong result.
    return first(a, ra) < end(b, rb) && first(b, rb) < end(a, ra);
}

// sampleOf(i, destSize, sourceSize) for i = first, first + 1, ... without a division per step
// (and none at all for equal sizes, where the sample is i: small blits feel the divisions).
class Sampler {
public:
    // For 5 destination pixels from 3, the denominator is 10, the whole step 0 and the part 6. The
    // remainder starts at 3 and the samples run 0, 0, 1, 2, 2, as sampleOf gives.
    Sampler(int first, int destSize, int sourceSize) {
        // The member defaults then apply: next adds 1 and the remainder stays 0.
        if (destSize == sourceSize) {
            value_ = first;
            return;
        }
        denominator_ = 2 * int64_t(destSize);
        whole_ = 2 * int64_t(sourceSize) / denominator_;
        part_ = 2 * int64_t(sourceSize) % denominator_;
        const int64_t numerator = (2 * int64_t(first) + 1) * sourceSize;
        value_ = numerator / denominator_;
        remainder_ = numerator % denominator_;
    }
    int value() const { return int(value_); }
    void next() {
        value_ += whole_;
        remainder_ += part_;
        // One subtraction is enough, as the remainder and the part were both below the
        // denominator.
        if (remainder_ >= denominator_) {
            remainder_ -= denominator_;
            ++value_;
        }
    }

private:
    int64_t denominator_ = 1, whole_ = 1, part_ = 0;
    int64_t value_ = 0, remainder_ = 0;
};

// Per-thread working memory, kept between calls so that blits do not allocate.
struct Scratch {
    // Two buffers, because one blit may need both: a copy of the source and a column map.
    std::vector<uint8_t> pixels;
    std::vector<int32_t> columns;
};
// One set per thread, so that blits running at once on different threads do not overwrite each
// other's data.
Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

template <size_t N> struct Bytes { uint8_t byte[N]; };
// The first and the last N of n bytes (N <= n <= 2N), all read before any is written.
template <size_t N> void copyEnds(uint8_t* d, const uint8_t* s, size_t n) {
    // With n = 13 and N = 8, bytes 0-7 and 5-12 are copied; the middle is written twice with the
    // same values.
    Bytes<N> first, last;
    std::memcpy(&first, s, N);
    std::memcpy(&last, s + n - N, N);
    std::memcpy(d, &first, N);
    std::memcpy(d + n - N, &last, N);
}

// memcpy of one row, without a call for the short rows of small blits (where the call costs as
// much as the copy).
void copyRow(uint8_t* d, const uint8_t* s, size_t n) {
    // Each size N below serves lengths up to 2N, so 32 covers everything to 64. The rows must not
    // overlap; copyRect uses memmove when they might.
    if (n > 64) return (void)std::memcpy(d, s, n);
    if (n >= 32) return copyEnds<32>(d, s, n);
    if (n >= 16) return copyEnds<16>(d, s, n);
    if (n >= 8) return copyEnds<8>(d, s, n);
    if (n >= 4) return copyEnds<4>(d, s, n);
    for (size_t i = 0; i < n; ++i) d[i] = s[i];
}

// A same-size copy without effects: rows in memmove order. Returns false when the two
// rectangles overlap through buffers of different pitches, which needs the general path.
bool copyRect(const PixelBuffer& dest, const RECT& clip, const PixelBuffer& source, int sourceX,
              int sourceY, int bytesPerPixel) {
    const RECT from{sourceX, sourceY, sourceX + widthOf(clip), sourceY + heightOf(clip)};
    const bool overlap = overlaps(dest, clip, source, from, bytesPerPixel);
    // Refuses before anything is written, so the caller can still take the general path.
    if (overlap && dest.pitch != source.pitch) return false;
    uint8_t* d = pixelAt(dest, clip.left, clip.top, bytesPerPixel);
    const uint8_t* s = pixelAt(source, sourceX, sourceY, bytesPerPixel);
    const size_t rowBytes = size_t(widthOf(clip)) * bytesPerPixel;
    const int rows = heightOf(clip);
    // Without gaps between the rows the rectangle is one block, and memmove picks the direction
    // itself.
    if (size_t(dest.pitch) == rowBytes && size_t(source.pitch) == rowBytes) {
        std::memmove(d, s, rowBytes * rows);
    } else if (!overlap) {
        for (int y = 0; y < rows; ++y, d += dest.pitch, s += source.pitch) copyRow(d, s, rowBytes);
    } else if (d > s) {
        // The destination lies higher in memory, as when scrolling down a row: going from the last
        // row up, each source row is read before it is overwritten.
        for (int y = rows - 1; y >= 0; --y)
            std::memmove(d + int64_t(y) * dest.pitch, s + int64_t(y) * source.pitch, rowBytes);
    } else {
        // Still memmove, since a sideways shift makes a row overlap itself.
        for (int y = 0; y < rows; ++y, d += dest.pitch, s += source.pitch)
            std::memmove(d, s, rowBytes);
    }
    return true;
}

} // namespace

int64_t FastBlitter::blit(const PixelBuffer& dest, const RECT& destRect, const PixelBuffer& source,
                          const RECT& sourceRect, const Effects& effects,
                          const RECT& clipRequest) const {
    // Pixels smaller than a byte have no address of their own, which the pointer steps below need.
    if (dest.format.bitsPerPixel < 8)
        return referenceBlitter().blit(dest, destRect, source, sourceRect, effects, clipRequest);
    const RECT clip = intersection(clipRequest, destRect);
    // Past this point both rectangles have positive sizes, so the samplers never divide by zero.
    if (isEmpty(clip) || isEmpty(sourceRect)) return 0;
    assert(dest.format.bitsPerPixel == source.format.bitsPerPixel);
    assert(inside(clip, dest) && inside(sourceRect, source));
    assert(dest.pitch > 0 && source.pitch > 0);

    const int bpp = dest.format.bytesPerPixel();
    const RowKernels& k = kernels_.bySize[bpp - 1];
    const int destW = widthOf(destRect), destH = heightOf(destRect);
    const int sourceW = widthOf(sourceRect), sourceH = heightOf(sourceRect);
    const int clipW = widthOf(clip), clipH = heightOf(clip);
    const int offsetX = int(clip.left - destRect.left), offsetY = int(clip.top - destRect.top);
    const bool mapColumns = destW != sourceW || effects.mirrorLeftRight;
    const bool mapRows = destH != sourceH || effects.mirrorUpDown;

    // copyRect stands last in the condition because it writes pixels; it must not run when a key
    // or a mapping applies.
    if (!mapColumns && !mapRows && !effects.keySource &&
        copyRect(dest, clip, source, sourceRect.left + offsetX, sourceRect.top + offsetY, bpp))
        return int64_t(clipW) * clipH * bpp;

    PixelBuffer from = source;
    RECT fromRect = sourceRect;
    // Tests the whole source rectangle, as a stretch or mirror may read any part of it. From here
    // on the code reads through from and fromRect, whichever memory they name.
    if (overlaps(dest, clip, source, sourceRect, bpp)) {
        std::vector<uint8_t>& copy = scratch().pixels;
        const int rowBytes = sourceW * bpp;
        copy.resize(size_t(rowBytes) * sourceH);
        for (int y = 0; y < sourceH; ++y)
            std::memcpy(copy.data() + size_t(y) * rowBytes,
                        pixelAt(source, sourceRect.left, sourceRect.top + y, bpp), rowBytes);
        from = {copy.data(), sourceW, sourceH, rowBytes, source.format};
        fromRect = {0, 0, sourceW, sourceH};
    }

    if (effects.keySource && !mapColumns && !mapRows) { // a sprite: the row loop of its own
        const uint32_t key = effects.key;
        uint8_t* d = pixelAt(dest, clip.left, clip.top, bpp);
        const uint8_t* s = pixelAt(from, fromRect.left + offsetX, fromRect.top + offsetY, bpp);
        for (int j = 0; j < clipH; ++j, d += dest.pitch, s += from.pitch) k.keyed(d, s, clipW, key);
        // Pixels that match the key count too, since they were read.
        return int64_t(clipW) * clipH * bpp;
    }

    const int32_t* columns = nullptr;
    int distinctColumns = clipW;
    if (mapColumns) {
        std::vector<int32_t>& map = scratch().columns;
        // The map only grows, so entries past clipW may be left from an earlier blit.
        if (map.size() < size_t(clipW)) map.resize(clipW);
        distinctColumns = 0;
        Sampler sampler(offsetX, destW, sourceW);
        // Samples run in one direction, so equal ones are neighbours and counting changes counts
        // distinct columns: 0, 0, 1, 2, 2 gives 3. The initial -1 is no column, so the first
        // always counts.
        for (int i = 0, last = -1; i < clipW; ++i, sampler.next()) {
            const int c = effects.mirrorLeftRight ? sourceW - 1 - sampler.value() : sampler.value();
            map[i] = c;
            distinctColumns += c != last;
            last = c;
        }
        columns = map.data();
    }

    // A stretch to twice the width repeats each source pixel; the clip may start on the second
    // of a pair.
    const bool doubled = mapColumns && !effects.mirrorLeftRight && destW == 2 * sourceW;
    // With offsetX 3 and clipW 4 the row starts at source pixel 1, writes it once as the second of
    // its pair, and leaves 3 pixels for the kernel: 2, 2, 3.
    const auto doubleRow = [&](uint8_t* d, const uint8_t* s) {
        s += int64_t(offsetX / 2) * bpp;
        int pixels = clipW;
        if (offsetX % 2) {
            std::memcpy(d, s, bpp);
            d += bpp;
            s += bpp;
            --pixels;
        }
        k.doubled(d, s, pixels);
    };

    const size_t rowBytes = size_t(clipW) * bpp;
    int distinctRows = 0;
    int lastRow = -1;
    const uint8_t* lastDest = nullptr;
    Sampler rows(offsetY, destH, sourceH);
    for (int j = 0; j < clipH; ++j, rows.next()) {
        const int r = effects.mirrorUpDown ? sourceH - 1 - rows.value() : rows.value();
        uint8_t* d = pixelAt(dest, clip.left, clip.top + j, bpp);
        const uint8_t* s = pixelAt(from, fromRect.left, fromRect.top + r, bpp);
        // Keyed rows are drawn anew even when the source row repeats: the row above also holds its
        // own background, which must not be copied down.
        if (effects.keySource) {
            if (columns)
                k.keyedSampled(d, s, columns, clipW, effects.key);
            else
                k.keyed(d, s + int64_t(offsetX) * bpp, clipW, effects.key);
        } else if (r == lastRow) {
            copyRow(d, lastDest, rowBytes); // a stretch repeating its source row
        } else if (doubled) {
            doubleRow(d, s);
        } else if (columns) {
            k.sampled(d, s, columns, clipW);
        } else {
            copyRow(d, s + int64_t(offsetX) * bpp, rowBytes);
        }
        // Rows are counted like columns, by changes, so a repeated source row adds nothing.
        distinctRows += r != lastRow;
        lastRow = r;
        lastDest = d;
    }
    // Every distinct column is shown in every distinct row, so the product is the number of source
    // pixels read.
    return int64_t(distinctColumns) * distinctRows * bpp;
}

void FastBlitter::fill(const PixelBuffer& dest, const RECT& rect, uint32_t raw) const {
    if (dest.format.bitsPerPixel < 8) return referenceBlitter().fill(dest, rect, raw);
    if (isEmpty(rect)) return;
    assert(inside(rect, dest) && dest.pitch > 0);
    const int bpp = dest.format.bytesPerPixel();
    const auto fillRow = kernels_.bySize[bpp - 1].fill;
    const int w = widthOf(rect), h = heightOf(rect);
    uint8_t* d = pixelAt(dest, rect.left, rect.top, bpp);
    // Rows that fill the whole pitch form one run, filled in a single call with a 64-bit pixel
    // count.
    if (dest.pitch == w * bpp) return fillRow(d, int64_t(w) * h, raw);
    for (int y = 0; y < h; ++y, d += dest.pitch) fillRow(d, w, raw);
}

} // namespace standin::ddraw::blit
