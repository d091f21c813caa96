// Pens, brushes, rectangles, lines and single pixels.
#include "Paint.h"

#include <machine/Machine.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace standin::gdi {

// Colours become raw pixels once, here, so at() only has to test coordinates. Later changes to the
// context's colours or background mode do not reach this object.
BrushPaint::BrushPaint(const DeviceContext& dc, const Brush& brush)
    : style_(brush.style), hatch_(brush.hatch), color_(dc.raster.pixelOf(brush.color)),
      background_(dc.raster.pixelOf(dc.bkColor)), opaque_(dc.bkMode == OPAQUE) {}

// Gives the raw value for a pixel, or none where the pixel must be left alone, as for a style that
// is neither solid nor hatched.
std::optional<uint32_t> BrushPaint::at(int x, int y) const {
    if (style_ == BS_SOLID) return color_;
    if (style_ != BS_HATCHED) return std::nullopt;
    // The low three bits repeat the hatch every 8 pixels and also work left of zero, where -1 & 7
    // is 7.
    const int u = x & 7, v = y & 7;
    bool line = false;
    switch (hatch_) {
    case HS_HORIZONTAL:
        line = v == 0;
        break;
    case HS_VERTICAL:
        line = u == 0;
        break;
    case HS_FDIAGONAL:
        line = u == v;
        break;
    case HS_BDIAGONAL:
        line = u + v == 7;
        break;
    case HS_CROSS:
        line = u == 0 || v == 0;
        break;
    case HS_DIAGCROSS:
        line = u == v || u + v == 7;
        break;
    }
    if (line) return color_;
    // The gaps of a hatch are painted only when the background mode is OPAQUE.
    if (opaque_) return background_;
    return std::nullopt;
}

Brush* brushOf(HBRUSH hbr) {
    HandleTable& table = HandleTable::instance();
    const uintptr_t value = uintptr_t(hbr);
    // Callers may pass a system colour index plus one in place of a handle: HBRUSH(COLOR_WINDOW +
    // 1) is 6 and gives index 5. A null handle falls through to the lookup.
    if (value >= 1 && value <= 64) return table.sysColorBrush(int(value) - 1);
    return table.find<Brush>(hbr, Kind::Brush);
}

void paintRect(DeviceContext& dc, const Brush& brush, const RECT& r) {
    const BrushPaint paint(dc, brush);
    if (!paint.paints()) return;
    Raster& raster = dc.raster;
    if (paint.solid()) {
        raster.fill(r, paint.color());
        return;
    }
    // Spans come in buffer coordinates. Subtracting the origin ties the hatch to the context, not
    // to the buffer: with origin x 100, column 108 is pattern column 0.
    raster.forEachSpan(r, [&](int py, int x0, int x1) {
        for (int px = x0; px < x1; ++px)
            if (const auto v = paint.at(px - raster.origin.x, py - raster.origin.y))
                raster.store(px, py, *v);
    });
}

namespace {

// Lengths in pixels, ink and gap in turn, starting with ink. That is why on() takes even entries
// as ink.
constexpr std::array<int, 2> kDash = {18, 6};
constexpr std::array<int, 2> kDot = {3, 3};
constexpr std::array<int, 4> kDashDot = {9, 6, 3, 6};
constexpr std::array<int, 6> kDashDotDot = {9, 3, 3, 3, 3, 3};

// A pen drawing one figure: the dash pattern runs on from line to line.
class Stroke {
public:
    Stroke(DeviceContext& dc, const Pen& pen)
        : raster_(dc.raster), color_(dc.raster.pixelOf(pen.color)),
          background_(dc.raster.pixelOf(dc.bkColor)), opaque_(dc.bkMode == OPAQUE),
          width_(std::max(pen.width, 1)) {
        // Only pens one pixel wide are dashed; a wider one draws solid whatever its style.
        if (width_ == 1) {
            switch (pen.style) {
            case PS_DASH:
                pattern_ = kDash;
                break;
            case PS_DOT:
                pattern_ = kDot;
                break;
            case PS_DASHDOT:
                pattern_ = kDashDot;
                break;
            case PS_DASHDOTDOT:
                pattern_ = kDashDotDot;
                break;
            default:
                break;
            }
        }
        // A solid pen has an empty pattern, so the period stays 0, which on() tests before
        // dividing by it.
        for (int n : pattern_) period_ += n;
    }

    // From a up to b, b itself left out.
    void line(POINT a, POINT b) {
        // Widened before subtracting, as the distance between two int coordinates may not fit an
        // int.
        const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
        // One step per pixel along the longer axis. Equal end points give no steps and draw
        // nothing.
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        if (n == 0) return;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
        const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
        const int64_t minorDelta = xMajor ? dy : dx;
        const int64_t minorStep = minorDelta < 0 ? -1 : 1, minorRun = std::llabs(minorDelta);

        // Only the steps that can reach the visible part are walked.
        const RECT box = raster_.clipBox();
        const int64_t margin = width_;
        // The margin lets a wide dot whose centre lies outside the clip box still show its edge
        // inside.
        const int64_t lo = (xMajor ? box.left : box.top) - margin;
        const int64_t hi = (xMajor ? box.right : box.bottom) + margin;
        // Turns the visible range into step numbers. From x = -1000 to 1000 with a box of 0 to 100
        // and width 1, lo is -1 and hi is 101, so only steps 999 to 1101 are walked.
        int64_t first = majorStep > 0 ? lo - major0 : major0 - hi;
        int64_t last = majorStep > 0 ? hi - major0 : major0 - lo;
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, n - 1);
        for (int64_t i = first; i <= last; ++i) {
            const int64_t major = major0 + majorStep * i;
            // Rounds i * minorRun / n to the nearest pixel: from (0, 0) to (4, 2) the rows are 0,
            // 1, 1, 2. As it depends on i alone, skipping steps does not shift the rest of the
            // line.
            const int64_t minor = minor0 + minorStep * ((2 * i * minorRun + n) / (2 * n));
            dot(xMajor ? major : minor, xMajor ? minor : major, on(travelled_ + i));
        }
        // Adds the whole length, not just the steps walked, so the dashes of the next line do not
        // depend on clipping.
        travelled_ += n;
    }

private:
    bool on(int64_t position) const {
        if (period_ == 0) return true;
        // For kDash the period is 24: position 20 is 2 pixels into the gap after the 18 of ink,
        // and position 26 wraps to 2, which is ink.
        int64_t at = position % period_;
        for (size_t k = 0; k < pattern_.size(); ++k) {
            if (at < pattern_[k]) return k % 2 == 0;
            at -= pattern_[k];
        }
        return true;
    }

    void dot(int64_t x, int64_t y, bool ink) {
        // Gaps are skipped in transparent mode and take the background colour in opaque mode.
        if (!ink && !opaque_) return;
        const uint32_t raw = ink ? color_ : background_;
        if (width_ == 1) {
            if (x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX)
                raster_.plot(int(x), int(y), raw);
            return;
        }
        // A wide dot is a square around the point: width 5 at x = 10 covers columns 8 to 12.
        const int64_t left = x - width_ / 2, top = y - width_ / 2;
        // Holds the edges within LONG, so a far-off square is cut short instead of wrapping round
        // to the other side.
        const auto held = [](int64_t v) {
            return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        raster_.fill({held(left), held(top), held(left + width_), held(top + width_)}, raw);
    }

    Raster& raster_;
    uint32_t color_;
    uint32_t background_;
    bool opaque_;
    int width_;
    std::span<const int> pattern_;
    int64_t period_ = 0;
    int64_t travelled_ = 0;
};

bool drawsOutline(const Pen& pen) {
    return pen.style != PS_NULL;
}

} // namespace
} // namespace standin::gdi

using standin::gdi::HandleTable;

namespace {
// Wider pens draw as wide as this.
constexpr int kMaxPenWidth = 1024;
} // namespace

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    // The mask drops the other flags that share the style word, such as end caps and joins.
    const int style = iStyle & PS_STYLE_MASK;
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    auto pen = std::make_unique<standin::gdi::Pen>();
    pen->style = style;
    // Zero and negative widths become 1.
    pen->width = std::clamp(cWidth, 1, kMaxPenWidth);
    pen->color = color & 0xFFFFFF;
    return HPEN(HandleTable::instance().add(std::move(pen))->handle);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
    if (!plbrush) return nullptr;
    const UINT style = plbrush->lbStyle;
    if (style != BS_SOLID && style != BS_NULL && style != BS_HATCHED) return nullptr;
    // lbHatch is unsigned, so this one bound covers the whole range.
    if (style == BS_HATCHED && plbrush->lbHatch > HS_DIAGCROSS) return nullptr;
    auto brush = std::make_unique<standin::gdi::Brush>();
    brush->style = int(style);
    brush->color = plbrush->lbColor & 0xFFFFFF;
    // Other styles store 0 because their lbHatch has not been checked.
    brush->hatch = style == BS_HATCHED ? int(plbrush->lbHatch) : 0;
    return HBRUSH(HandleTable::instance().add(std::move(brush))->handle);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    const LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH WINAPI CreateHatchBrush(int iHatch, COLORREF color) {
    if (iHatch < 0) return nullptr;
    const LOGBRUSH lb{BS_HATCHED, color, ULONG_PTR(iHatch)};
    return CreateBrushIndirect(&lb);
}

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    standin::gdi::DeviceContext* dc = HandleTable::instance().dc(hDC);
    const standin::gdi::Brush* brush = standin::gdi::brushOf(hbr);
    if (!dc || !lprc || !brush) return 0;
    standin::gdi::paintRect(*dc, *brush, *lprc);
    return 1;
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    standin::gdi::DeviceContext* dc = HandleTable::instance().dc(hDC);
    const standin::gdi::Brush* brush = standin::gdi::brushOf(hbr);
    if (!dc || !lprc || !brush) return 0;
    const RECT& r = *lprc;
    // An empty rectangle draws nothing but still counts as success.
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    standin::gdi::paintRect(*dc, *brush, {r.left, r.top, r.right, r.top + 1});
    standin::gdi::paintRect(*dc, *brush, {r.left, r.bottom - 1, r.right, r.bottom});
    // The sides leave out the first and last rows, which the two strips above have painted,
    // corners included.
    standin::gdi::paintRect(*dc, *brush, {r.left, r.top + 1, r.left + 1, r.bottom - 1});
    standin::gdi::paintRect(*dc, *brush, {r.right - 1, r.top + 1, r.right, r.bottom - 1});
    return 1;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    standin::gdi::DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc) return FALSE;
    // The corners may come in any order; everything below relies on left <= right and top <=
    // bottom.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const standin::gdi::Pen& pen = *dc->pen;
    if (!standin::gdi::drawsOutline(pen)) {
        // Without an outline the fill stops one pixel short at the right and bottom: 0, 0, 10, 10
        // paints 9 by 9 pixels.
        standin::gdi::paintRect(*dc, *dc->brush, {left, top, right - 1, bottom - 1});
        return TRUE;
    }
    // The outline lies inside the rectangle, the brush fills what it encloses.
    const int w = std::max(pen.width, 1);
    standin::gdi::paintRect(*dc, *dc->brush, {left + w, top + w, right - w, bottom - w});
    if (right - left < 1 || bottom - top < 1) return TRUE;
    standin::gdi::Stroke stroke(*dc, pen);
    if (w == 1) {
        const POINT corners[4] = {
            {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
        // Each side leaves out its end point, which the next side starts with. A single Stroke
        // serves all four, so the dashes run on round the corners.
        for (int i = 0; i < 4; ++i) stroke.line(corners[i], corners[(i + 1) % 4]);
        // In a rectangle of one pixel all corners coincide and the four lines have no length, so a
        // line of one step draws the pixel.
        if (right - left == 1 && bottom - top == 1) stroke.line(corners[2], {right, bottom - 1});
        return TRUE;
    }
    // The strips grow inward from the edges, whereas Stroke would centre its dots on them and
    // reach about half the pen width outside.
    const uint32_t raw = dc->raster.pixelOf(pen.color);
    dc->raster.fill({left, top, right, top + w}, raw);
    dc->raster.fill({left, bottom - w, right, bottom}, raw);
    dc->raster.fill({left, top + w, left + w, bottom - w}, raw);
    dc->raster.fill({right - w, top + w, right, bottom - w}, raw);
    return TRUE;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    standin::gdi::DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc) return FALSE;
    // The old position has to be handed out before it is overwritten.
    if (lppt) *lppt = dc->position;
    dc->position = {x, y};
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    standin::gdi::DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc) return FALSE;
    // The Stroke lasts for this one call, so the dash pattern starts afresh with each LineTo. The
    // end point is not drawn, but the position moves there even with a null pen.
    if (standin::gdi::drawsOutline(*dc->pen)) standin::gdi::Stroke(*dc, *dc->pen).line(dc->position, {x, y});
    dc->position = {x, y};
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    standin::gdi::DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc) return CLR_INVALID;
    standin::gdi::Raster& r = dc->raster;
    const int64_t px = int64_t(x) + r.origin.x, py = int64_t(y) + r.origin.y;
    // A pixel outside the visible part is not written, and the caller learns of it through
    // CLR_INVALID.
    if (!r.visible(px, py)) return CLR_INVALID;
    const uint32_t raw = r.pixelOf(color);
    r.store(int(px), int(py), raw);
    // Returns the colour really stored, which may differ from the one asked for when the format
    // cannot hold it exactly.
    return r.colorOf(raw);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    const standin::gdi::DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc) return CLR_INVALID;
    const standin::gdi::Raster& r = dc->raster;
    const int64_t px = int64_t(x) + r.origin.x, py = int64_t(y) + r.origin.y;
    // Pixels hidden by the clip cannot be read either, even if they lie inside the buffer.
    if (!r.visible(px, py)) return CLR_INVALID;
    return r.colorOf(r.load(int(px), int(py)));
}
