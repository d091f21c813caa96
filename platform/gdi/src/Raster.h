#pragma once
// The drawing core every device context uses: pixels in their own format, the colours of their
// indices, the visible part as disjoint rectangles, and the pixel position of logical (0, 0).
#include <machine/PixelFormat.h>
#include <windef.h>

#include <cstdint>
#include <span>
#include <vector>

namespace standin::gdi {

struct Raster {
    machine::PixelBuffer pixels;
    std::vector<uint32_t> palette; // colours of the indices; empty: the depth's default colours
    bool monochrome = false;       // one bit per pixel without colour table
    std::vector<RECT> clip;        // disjoint, inside the pixels, in pixel coordinates
    POINT origin{};

    std::span<const uint32_t> colors() const;
    uint32_t pixelOf(COLORREF color) const;
    COLORREF colorOf(uint32_t raw) const;

    // Pixel coordinates, unchecked. store keeps the bits of an alpha mask as they were.
    uint32_t load(int px, int py) const {
        return machine::readPixel(pixels.format, pixels.row(py), px);
    }
    void store(int px, int py, uint32_t raw) {
        uint8_t* row = pixels.row(py);
        if (const uint32_t alpha = pixels.format.alphaMask)
            raw = (machine::readPixel(pixels.format, row, px) & alpha) | (raw & ~alpha);
        machine::writePixel(pixels.format, row, px, raw);
    }
    bool visible(int64_t px, int64_t py) const;

    // Calls span(py, px0, px1) for each visible run of the logical rectangle r, pixels px0 up
    // to px1 (exclusive). The pixels written are charged to the machine's cost model.
    template <class Span> void forEachSpan(const RECT& r, Span span) const {
        const RECT moved = toPixels(r);
        int64_t pixelsCovered = 0;
        for (const RECT& c : clip) {
            const LONG x0 = moved.left > c.left ? moved.left : c.left;
            const LONG x1 = moved.right < c.right ? moved.right : c.right;
            const LONG y0 = moved.top > c.top ? moved.top : c.top;
            const LONG y1 = moved.bottom < c.bottom ? moved.bottom : c.bottom;
            if (x0 >= x1) continue;
            for (LONG y = y0; y < y1; ++y) span(int(y), int(x0), int(x1));
            if (y1 > y0) pixelsCovered += int64_t(x1 - x0) * (y1 - y0);
        }
        chargeDrawing(pixelsCovered);
    }
    // The time drawing this many pixels takes on the machine.
    void chargeDrawing(int64_t pixelCount) const;

    // Logical coordinates, clipped.
    void fill(const RECT& r, uint32_t raw);
    void plot(int x, int y, uint32_t raw) {
        const int64_t px = int64_t(x) + origin.x, py = int64_t(y) + origin.y;
        if (visible(px, py)) store(int(px), int(py), raw);
    }
    // A logical rectangle in pixel coordinates (sides beyond the int range are held at it).
    RECT toPixels(const RECT& r) const;
    // The smallest logical rectangle around everything visible.
    RECT clipBox() const;
    // The same raster seeing only what also lies inside the logical rectangle r.
    Raster restrictedTo(const RECT& r) const;
};

} // namespace standin::gdi
