/*
 * Converts colours, clips and fills for a device context's pixels. fill takes a logical rectangle;
 * forEachSpan shifts it by the origin through toPixels, cuts it against the clip rectangles and
 * charges the covered pixels to the current machine. The resulting runs go to fillRow, or to store
 * pixel by pixel when the format has alpha bits to preserve.
 */
#include "Raster.h"

#include <gdi/Colors.h>

#include <machine/Machine.h>
#include <sdk/Rects.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace standin::gdi {

void Raster::chargeDrawing(int64_t pixelCount) const {
    if (pixelCount <= 0) return;
    const int64_t bytes = std::max<int64_t>(1, pixels.format.rowBytes(pixelCount));
    machine::Machine::current().chargeTransfer(machine::Transfer::Gdi, bytes);
}
namespace {

// Writes pixels x0 up to x1, unchecked. The run must be clipped and x1 not below x0, or the memset
// length would wrap; forEachSpan skips empty runs.
void fillRow(const machine::PixelFormat& f, uint8_t* row, int x0, int x1, uint32_t raw) {
    switch (f.bitsPerPixel) {
    case 8:
        std::memset(row + x0, int(raw & 0xFF), size_t(x1 - x0));
        return;
    case 16: {
        const uint16_t v = uint16_t(raw);
        for (int x = x0; x < x1; ++x) std::memcpy(row + 2 * x, &v, 2);
        return;
    }
    case 24: {
        uint8_t* p = row + 3 * x0;
        for (int x = x0; x < x1; ++x, p += 3) {
            // Lowest byte first: 0x112233 is stored as 33 22 11.
            p[0] = uint8_t(raw);
            p[1] = uint8_t(raw >> 8);
            p[2] = uint8_t(raw >> 16);
        }
        return;
    }
    case 32:
        for (int x = x0; x < x1; ++x) std::memcpy(row + 4 * x, &raw, 4);
        return;
    default:
        for (int x = x0; x < x1; ++x) machine::writePixel(f, row, x, raw);
    }
}

} // namespace

std::span<const uint32_t> Raster::colors() const {
    if (!palette.empty()) return palette;
    return gdi::defaultPalette(pixels.format.bitsPerPixel);
}

uint32_t Raster::pixelOf(COLORREF color) const {
    return gdi::pixelOfRgb(pixels.format, colors(), gdi::rgbOfColorref(color));
}

COLORREF Raster::colorOf(uint32_t raw) const {
    return gdi::colorrefOfRgb(gdi::rgbOfPixel(pixels.format, colors(), raw));
}

bool Raster::visible(int64_t px, int64_t py) const {
    for (const RECT& c : clip)
        if (px >= c.left && px < c.right && py >= c.top && py < c.bottom) return true;
    return false;
}

void Raster::fill(const RECT& r, uint32_t raw) {
    const machine::PixelFormat& f = pixels.format;
    if (f.alphaMask) {
        forEachSpan(r, [&](int py, int x0, int x1) {
            for (int px = x0; px < x1; ++px) store(px, py, raw);
        });
        return;
    }
    forEachSpan(r, [&](int py, int x0, int x1) { fillRow(f, pixels.row(py), x0, x1, raw); });
}

RECT Raster::clipBox() const {
    RECT box{0, 0, 0, 0};
    for (const RECT& c : clip) box = sdk::unionOf(box, c);
    // An empty clip gives the zero rectangle unshifted. Otherwise pixels go back to logical: a
    // clip of {10, 20, 110, 70} with origin (10, 20) gives {0, 0, 100, 50}.
    return clip.empty() ? box : sdk::offsetBy(box, -origin.x, -origin.y);
}

RECT Raster::toPixels(const RECT& r) const {
    const auto shift = [](LONG v, LONG by) {
        // Added in 64 bits and then clamped, so a side at INT32_MAX moved by 10 stays there
        // instead of wrapping to the far left.
        return LONG(std::clamp<int64_t>(int64_t(v) + by, INT32_MIN, INT32_MAX));
    };
    return {shift(r.left, origin.x), shift(r.top, origin.y), shift(r.right, origin.x),
            shift(r.bottom, origin.y)};
}

Raster Raster::restrictedTo(const RECT& r) const {
    Raster narrowed = *this;
    narrowed.clip.clear();
    const RECT moved = toPixels(r);
    // Cutting disjoint rectangles by one rectangle leaves them disjoint, so no pixel is drawn or
    // charged twice. Empty pieces are dropped.
    for (const RECT& c : clip)
        if (const RECT common = sdk::intersection(c, moved); !sdk::isEmpty(common))
            narrowed.clip.push_back(common);
    return narrowed;
}

} // namespace standin::gdi
