// Bit-block transfers between any two device contexts: nearest-pixel stretching and mirroring,
// conversion to the destination's format, and the raster operations over pattern, source and
// destination.
#include "Paint.h"

#include <gdi/Colors.h>

#include <machine/Machine.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>
#include <cstring>

namespace {

using standin::gdi::DeviceContext;
using standin::gdi::Raster;

// The source pixels a transfer reads: the context's own, or a copy of its rows first..last
// when it shares memory with the destination.
struct Source {
    // When copy is in use, pixels points into it and row 0 there is row firstRow of the context.
    // Callers go on using the context's row numbers; load and row subtract the difference, without
    // checking the range.
    standin::machine::PixelBuffer pixels;
    int firstRow = 0;
    std::vector<uint8_t> copy;

    uint32_t load(int px, int py) const {
        return standin::machine::readPixel(pixels.format, pixels.row(py - firstRow), px);
    }
    const uint8_t* row(int py) const { return pixels.row(py - firstRow); }
};

// Turns source raw values into destination raw values.
class Converter {
public:
    // Chooses the cheapest route once per transfer: raw values unchanged, a table for index
    // sources, or a calculation per pixel for direct ones. It keeps a reference to the
    // destination's raster, so it must not outlive that context.
    Converter(const DeviceContext& dst, const DeviceContext& src) : dst_(dst.raster) {
        const Raster& s = src.raster;
        const standin::machine::PixelFormat& from = s.pixels.format;
        const standin::machine::PixelFormat& to = dst_.pixels.format;
        from_ = from;
        fromColors_ = s.colors();
        const bool sameLayout = from.bitsPerPixel == to.bitsPerPixel &&
                                from.redMask == to.redMask && from.greenMask == to.greenMask &&
                                from.blueMask == to.blueMask;
        const auto a = s.colors(), b = dst_.colors();
        // Equal layouts are not enough for index formats: the same index must also mean the same
        // colour, and a monochrome bitmap never matches a coloured one because its bits are
        // converted by other rules.
        const bool sameColors =
            !from.palettised() || (s.monochrome == dst_.monochrome && a.size() == b.size() &&
                                   std::equal(a.begin(), a.end(), b.begin()));
        identity_ = sameLayout && sameColors;
        toMono_ = dst_.monochrome && !s.monochrome;
        sourceBackground_ = standin::gdi::rgbOfColorref(src.bkColor);
        if (identity_) return;
        if (!from.palettised()) {
            // Only direct colours going to a palette need the cache. The size must stay a power of
            // two, since ofRgb masks the hash with size - 1.
            if (to.palettised() && !toMono_) cache_.resize(4096);
            return;
        }
        const uint32_t count = 1u << from.bitsPerPixel;
        for (uint32_t i = 0; i < count; ++i) {
            // From monochrome to colour, 0 bits take the destination's text colour and 1 bits its
            // background colour. Other indices go through ofRgb, which reads toMono_ and
            // sourceBackground_, so both are set before this loop.
            if (s.monochrome && !dst_.monochrome)
                table_[i] = dst_.pixelOf(i == 0 ? dst.textColor : dst.bkColor);
            else
                table_[i] = ofRgb(standin::gdi::rgbOfPixel(from, fromColors_, i));
        }
    }

    bool identity() const { return identity_; }

    uint32_t operator()(uint32_t raw) {
        if (identity_) return raw;
        if (from_.palettised()) return table_[raw & 0xFF];
        return ofRgb(standin::machine::rawToRgb(from_, raw));
    }

private:
    uint32_t ofRgb(uint32_t rgb) {
        // From colour to monochrome, only an exact match with the source's background colour gives
        // 1; everything else gives 0.
        if (toMono_) return rgb == sourceBackground_ ? 1 : 0;
        if (!dst_.pixels.format.palettised()) return standin::machine::rgbToRaw(dst_.pixels.format, rgb);
        // The nearest-colour search is the slow part: remember recent answers.
        if (cache_.empty()) return dst_.pixelOf(standin::gdi::colorrefOfRgb(rgb));
        // Folds the colour into 12 bits: 0xFF0000 lands in slot 4095. Colours that collide
        // overwrite each other, so the stored rgb is compared, and valid tells an unused slot from
        // a cached black.
        Cached& slot = cache_[(rgb ^ (rgb >> 11) ^ (rgb >> 19)) & (cache_.size() - 1)];
        if (!slot.valid || slot.rgb != rgb)
            slot = {rgb, dst_.pixelOf(standin::gdi::colorrefOfRgb(rgb)), true};
        return slot.raw;
    }

    struct Cached {
        uint32_t rgb = 0;
        uint32_t raw = 0;
        bool valid = false;
    };
    const Raster& dst_;
    standin::machine::PixelFormat from_;
    std::span<const uint32_t> fromColors_;
    bool identity_ = false;
    bool toMono_ = false;
    uint32_t sourceBackground_ = 0;
    std::array<uint32_t, 256> table_{};
    std::vector<Cached> cache_;
};

// Bit k of truth is the result for pattern = bit 2 of k, source = bit 1 and destination = bit 0,
// worked out on all 32 bits at once. For 0x66 the set bits are 1, 2, 5 and 6, which leaves source
// XOR destination. Inverted operands set bits above the pixel's depth, so the caller must mask the
// result.
uint32_t combine(uint32_t truth, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (uint32_t k = 0; k < 8; ++k)
        if (truth >> k & 1) result |= (k & 4 ? p : ~p) & (k & 2 ? s : ~s) & (k & 1 ? d : ~d);
    return result;
}

uint32_t pixelMask(int bits) {
    // Shifting a 32-bit value by 32 is undefined, hence the separate case.
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// One axis of a transfer: destination logical start and size, source start and size.
struct Axis {
    int64_t to, toSize, from, fromSize;
    bool mirrored = false;

    // Negative sizes mirror when their signs differ.
    Axis(int64_t t, int64_t ts, int64_t f, int64_t fs) : to(t), toSize(ts), from(f), fromSize(fs) {
        mirrored = (ts < 0) != (fs < 0);
        // A negative size extends back from the start: start 100 and size -50 become 50 and 50.
        // After this both sizes are zero or more, which source relies on.
        if (toSize < 0) {
            to += toSize;
            toSize = -toSize;
        }
        if (fromSize < 0) {
            from += fromSize;
            fromSize = -fromSize;
        }
    }
    // The source logical coordinate for destination step i.
    int64_t source(int64_t i) const {
        // Stretching 2 source pixels over 4 steps reads offsets 0, 0, 1, 1, and mirrored 1, 1, 0,
        // 0. The step must lie in 0 to toSize - 1, and a zero toSize must be ruled out beforehand.
        const int64_t k = mirrored ? toSize - 1 - i : i;
        return from + k * fromSize / toSize;
    }
};

BOOL transfer(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
              int ySrc, int wSrc, int hSrc, DWORD rop, const char* api) {
    standin::gdi::HandleTable& table = standin::gdi::HandleTable::instance();
    DeviceContext* dst = table.dc(hdcDest);
    if (!dst) return FALSE;
    const uint32_t truth = (rop >> 16) & 0xFF;
    // An operand matters if flipping its bit in the index changes the truth table. For 0xF0 the
    // halves agree for source and destination and differ for pattern, so only the brush is used.
    const bool usesSource = ((truth >> 2) ^ truth) & 0x33;
    const bool usesPattern = ((truth >> 4) ^ truth) & 0x0F;
    const bool usesDest = ((truth >> 1) ^ truth) & 0x55;
    const DeviceContext* src = usesSource ? table.dc(hdcSrc) : nullptr;
    if (usesSource && !src) return FALSE;
    if (standin::machine::Machine::current().takeFault(api)) return FALSE;
    // Without a source its handle is ignored, and its sizes are made equal to the destination's so
    // that a zero source size cannot stop a pure pattern fill.
    if (!usesSource) {
        wSrc = wDest;
        hSrc = hDest;
    }

    const Axis ax(xDest, wDest, xSrc, wSrc), ay(yDest, hDest, ySrc, hSrc);
    if (ax.toSize == 0 || ay.toSize == 0 || ax.fromSize == 0 || ay.fromSize == 0) return TRUE;
    // Start plus size can pass 32 bits: 2147483600 + 100 is held at 2147483647 instead of wrapping
    // to a negative edge.
    const auto held = [](int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const RECT area{held(ax.to), held(ay.to), held(ax.to + ax.toSize), held(ay.to + ay.toSize)};

    Raster& out = dst->raster;
    const int bits = out.pixels.format.bitsPerPixel;
    const uint32_t mask = pixelMask(bits);
    const standin::gdi::BrushPaint pattern(*dst, *dst->brush);
    if (usesPattern && !pattern.paints()) return TRUE;

    Source in;
    std::optional<Converter> convert;
    if (src) {
        in.pixels = src->raster.pixels;
        convert.emplace(*dst, *src);
        if (in.pixels.bits == out.pixels.bits) {
            // Reading and writing the same memory: read from a copy of the rows involved.
            const int64_t top = std::max<int64_t>(ay.from + src->raster.origin.y, 0);
            const int64_t bottom =
                std::min<int64_t>(ay.from + ay.fromSize + src->raster.origin.y, in.pixels.height);
            if (top >= bottom) return TRUE;
            const size_t rowBytes = size_t(in.pixels.format.rowBytes(in.pixels.width));
            in.copy.resize(rowBytes * size_t(bottom - top));
            for (int64_t y = top; y < bottom; ++y)
                std::memcpy(in.copy.data() + size_t(y - top) * rowBytes, in.pixels.row(int(y)),
                            rowBytes);
            // The redirection comes after the loop, which still reads the original rows. With
            // source rows 10 to 29 asked for and a buffer 25 high, the copy holds 15 rows and
            // firstRow is 10.
            in.pixels.bits = in.copy.data();
            in.pixels.pitch = int(rowBytes);
            in.pixels.height = int(bottom - top);
            in.firstRow = int(top);
        }
    }
    const POINT so = src ? src->raster.origin : POINT{0, 0};
    const int64_t srcWidth = in.pixels.width, srcTop = in.firstRow,
                  srcBottom = int64_t(in.firstRow) + in.pixels.height;
    const bool straight =
        !ax.mirrored && !ay.mirrored && ax.toSize == ax.fromSize && ay.toSize == ay.fromSize;
    // Whole bytes can be moved only if no pixel shares a byte with another and the values need no
    // change. Destinations with an alpha mask go through store pixel by pixel instead.
    const bool copyBytes = src && straight && truth == 0xCC && convert->identity() && bits >= 8 &&
                           !out.pixels.format.alphaMask;
    const int bytes = bits / 8;

    out.forEachSpan(area, [&](int py, int x0, int x1) {
        const int64_t i = int64_t(py) - out.origin.y - ay.to;
        const int64_t sy = src ? ay.source(i) + so.y : 0;
        // Destination pixels whose source lies outside the buffer are left as they are, whatever
        // the raster operation; the column checks below follow the same rule.
        if (src && (sy < srcTop || sy >= srcBottom)) return;
        if (copyBytes) {
            // Same layout, no stretch: whole runs of bytes.
            const int64_t shift = ax.from + so.x - ax.to - out.origin.x;
            // Source column = destination column + shift. A source start of -3 drawn at 0, with
            // both origins 0, gives shift -3, so a source 10 wide fills columns 3 to 12 at most.
            const int64_t first = std::max<int64_t>(x0, -shift);
            const int64_t last = std::min<int64_t>(x1, srcWidth - shift);
            // memcpy needs separate memory; for a transfer within one bitmap the row copy made
            // above provides it.
            if (first < last)
                std::memcpy(out.pixels.row(py) + first * bytes,
                            in.row(int(sy)) + (first + shift) * bytes,
                            size_t((last - first) * bytes));
            return;
        }
        for (int px = x0; px < x1; ++px) {
            const int64_t lx = int64_t(px) - out.origin.x;
            uint32_t s = 0;
            if (src) {
                const int64_t sx = ax.source(lx - ax.to) + so.x;
                if (sx < 0 || sx >= srcWidth) continue;
                // Converted before the operation, so that combine works on destination raw values
                // for all three operands.
                s = (*convert)(in.load(int(sx), int(sy)));
            }
            if (truth == 0xCC) {
                out.store(px, py, s);
                continue;
            }
            uint32_t p = 0;
            if (usesPattern) {
                const std::optional<uint32_t> v = pattern.at(int(lx), py - out.origin.y);
                if (!v) continue;
                p = *v;
            }
            const uint32_t d = usesDest ? out.load(px, py) : 0;
            // The mask removes inverted bits above the depth: at 8 bits, 0x33 with source 0x0F
            // gives 0xFFFFFFF0, stored as 0xF0.
            out.store(px, py, combine(truth, p, s, d) & mask);
        }
    });
    return TRUE;
}

} // namespace

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    return transfer(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop, "BitBlt");
}

// Source and destination sizes are independent here, and sizes of opposite sign mirror that axis.
BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc,
                       int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
    return transfer(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop,
                    "StretchBlt");
}
