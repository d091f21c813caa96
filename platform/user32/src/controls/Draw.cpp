/*
 * Draws the controls' parts from solid rectangles, single pixels and DrawTextA, taking colours by
 * system colour index at each call. Edges and frames are built from one-pixel outlines, and arrows
 * and check marks from thin spans. Text is measured apart from painting, in a memory DC that
 * TextMeasure holds for its lifetime.
 */
#include "Draw.h"

#include <algorithm>

namespace standin::user32 {
namespace {

void span(HDC dc, int left, int top, int right, int bottom, int sysColor) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(sysColor));
}

// A one-pixel outline: top and left in one colour, bottom and right in another.
void outline(HDC dc, const RECT& r, int topLeft, int bottomRight) {
    // The top and left lines stop a pixel short, which leaves the top-right and bottom-left
    // corners to the second colour.
    span(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    span(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    span(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    span(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

RECT inset(const RECT& r, int d) {
    return {r.left + d, r.top + d, r.right - d, r.bottom - d};
}

} // namespace

TextMeasure::TextMeasure(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) old_ = SelectObject(dc_, fontOr(font));
}

TextMeasure::~TextMeasure() {
    if (!dc_) return;
    // The previous font goes back first, since a font still selected into a DC cannot be deleted
    // by its owner.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
}

int TextMeasure::width(std::string_view s) const {
    SIZE size{0, 0};
    if (dc_ && !s.empty()) GetTextExtentPoint32A(dc_, s.data(), int(s.size()), &size);
    return int(size.cx);
}

int TextMeasure::height() const {
    TEXTMETRICA tm{};
    // Without a DC or metrics a usable height is returned, so callers that divide by it do not
    // meet zero.
    if (!dc_ || !GetTextMetricsA(dc_, &tm)) return 13;
    return int(tm.tmHeight);
}

SIZE TextMeasure::block(std::string_view s, int maxWidth) const {
    RECT r{0, 0, maxWidth, 0};
    if (dc_)
        DrawTextA(dc_, s.data(), int(s.size()), &r,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return {r.right - r.left, r.bottom - r.top};
}

size_t TextMeasure::columnAt(std::string_view s, int x) const {
    int before = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const int after = width(s.substr(0, i + 1));
        // Compares x with the middle of each character, rounded up: with 6-pixel characters, x 2
        // gives boundary 0 and x 3 gives 1. Beyond the last middle the result is the text's
        // length.
        if (x < (before + after + 1) / 2) return i;
        before = after;
    }
    return s.size();
}

void fill(HDC dc, const RECT& r, int sysColor) {
    FillRect(dc, &r, GetSysColorBrush(sysColor));
}

void edge(HDC dc, const RECT& r, Edge kind) {
    switch (kind) {
    case Edge::Raised:
        outline(dc, r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
        outline(dc, inset(r, 1), COLOR_3DLIGHT, COLOR_BTNSHADOW);
        break;
    case Edge::Sunken:
        outline(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        outline(dc, inset(r, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        break;
    case Edge::Etched:
        outline(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        outline(dc, inset(r, 1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        break;
    }
}

void frame(HDC dc, const RECT& r, int sysColor) {
    outline(dc, r, sysColor, sysColor);
}

void focusRect(HDC dc, const RECT& r) {
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // Pixels are set, not inverted, so unlike DrawFocusRect a second call does not erase the
    // rectangle.
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, ink);
        SetPixel(dc, x, r.bottom - 1, ink);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, ink);
        SetPixel(dc, r.right - 1, y, ink);
    }
}

void text(HDC dc, std::string_view s, RECT r, UINT format, int sysColor) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(sysColor));
    DrawTextA(dc, s.data(), int(s.size()), &r, format);
}

void disabledText(HDC dc, std::string_view s, RECT r, UINT format) {
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    // The shadow goes first, so the grey text covers it where they overlap.
    text(dc, s, shadow, format, COLOR_BTNHIGHLIGHT);
    text(dc, s, r, format, COLOR_GRAYTEXT);
}

void arrow(HDC dc, const RECT& r, bool down, int sysColor) {
    // The width is odd, at most 7, so the triangle ends in a single pixel: a button 16 wide gives
    // 7 and rows of 7, 5, 3 and 1. The maximum keeps one pixel in a tiny rectangle.
    const int width = std::max(1, std::min<int>(r.right - r.left - 6, 7) | 1);
    const int rows = (width + 1) / 2;
    const int left = (r.left + r.right - width) / 2;
    const int top = (r.top + r.bottom - rows) / 2;
    for (int i = 0; i < rows; ++i) {
        const int row = down ? i : rows - 1 - i;
        span(dc, left + i, top + row, left + width - i, top + row + 1, sysColor);
    }
}

void checkMark(HDC dc, const RECT& r, int sysColor) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // A short stroke down to the right, then a long one up to the right, three pixels thick.
    for (int i = 0; i < 3; ++i) span(dc, cx - 3 + i, cy - 1 + i, cx - 2 + i, cy + 2 + i, sysColor);
    // Seven columns in all: around centre 10, the first stroke fills 7 to 9 and this one 10 to 13,
    // rising a pixel each.
    for (int i = 0; i < 4; ++i) span(dc, cx + i, cy + 1 - i, cx + 1 + i, cy + 4 - i, sysColor);
}

SIZE textExtent(HFONT font, std::string_view s) {
    const TextMeasure m(font);
    return {m.width(s), m.height()};
}

int lineHeight(HFONT font) {
    return TextMeasure(font).height();
}

HFONT fontOr(HFONT font) {
    return font ? font : HFONT(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace standin::user32
