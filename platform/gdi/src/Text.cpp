// Text: measuring, painting and laying out lines. A text's extent is its box: as wide as the
// sum of its advances and as tall as the font's cell. The background mode paints that box, and
// no ink falls outside it.
#include "Fonts.h"
#include "Objects.h"

#include <gdi/Colors.h>

#include <machine/RecordSize.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

using standin::gdi::DeviceContext;
using standin::gdi::FontFace;

// x is the pen position before the glyph's own left offset, which paint adds later.
struct Placed {
    uint8_t ch;
    int x; // from the line's start
};

struct Line {
    // Glyphs stand in text order. Prefix marks and expanded tabs leave no entry here, so there may
    // be fewer glyphs than characters.
    std::vector<Placed> glyphs;
    int width = 0;
    // An index into glyphs, not into the text: "A&BC" gives 1. With several prefixes the last one
    // wins, and -1 means none.
    int underlined = -1; // the glyph a prefix marks
};

// The defaults switch everything off: ampersands and tabs are then placed as ordinary glyphs,
// which is what TextOutA and GetTextExtentPoint32A ask for.
struct Layout {
    bool expandTabs = false;
    bool prefixes = false;
    int tabWidth = 0;
};

// Places a run of characters on one line.
Line place(FontFace& face, std::string_view text, const Layout& how) {
    Line line;
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t ch = uint8_t(text[i]);
        // The mark itself takes no room. "&&" yields one plain ampersand without an underline, and
        // a lone ampersand at the end of the text is dropped.
        if (how.prefixes && ch == '&') {
            if (i + 1 >= text.size()) break;
            ch = uint8_t(text[++i]);
            if (ch != '&') line.underlined = int(line.glyphs.size());
        }
        if (how.expandTabs && ch == '\t') {
            // Moves to the next multiple of tabWidth, and a full stop onward when already on one:
            // with 56, both 56 and 70 go to 112. A width of zero leaves the position alone, which
            // also avoids dividing by zero.
            if (how.tabWidth > 0) line.width = (line.width / how.tabWidth + 1) * how.tabWidth;
            continue;
        }
        // The position is stored before the advance is added, so the first glyph sits at 0 and the
        // final width includes the last advance.
        line.glyphs.push_back({ch, line.width});
        line.width += face.glyph(ch).advance;
    }
    return line;
}

void fillBox(standin::gdi::Raster& r, int64_t left, int64_t top, int64_t right, int64_t bottom,
             uint32_t raw) {
    // The edges come in as 64-bit sums but a rectangle holds 32-bit ones. Holding them at the
    // limits keeps a box near the edge of the range from wrapping to the other side.
    const auto held = [](int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    r.fill({held(left), held(top), held(right), held(bottom)}, raw);
}

// Paints a placed line with its top-left corner at logical (x, y).
void paint(DeviceContext& dc, standin::gdi::Raster& r, FontFace& face, int x, int y, const Line& line) {
    const standin::gdi::FontMetrics& m = face.metrics();
    // Sums are made in 64 bits because x may lie close to the largest int.
    const int64_t left = x, top = y, right = int64_t(x) + line.width,
                  bottom = int64_t(y) + m.height;
    // The box goes first: the ink must land on top of it, and partly covered pixels mix with the
    // colour found below them.
    if (dc.bkMode == OPAQUE) fillBox(r, left, top, right, bottom, r.pixelOf(dc.bkColor));
    const uint32_t ink = r.pixelOf(dc.textColor);
    const uint32_t inkRgb = standin::gdi::rgbOfColorref(dc.textColor);
    const int64_t baseline = top + m.ascent;
    for (const Placed& p : line.glyphs) {
        const standin::gdi::Glyph& g = face.glyph(p.ch);
        // g.top counts upward from the baseline to the glyph's first row. With an ascent of 12 and
        // a g.top of 9, the glyph starts 3 rows below the top of the cell.
        const int64_t gx = left + p.x + g.left, gy = baseline - g.top;
        for (int row = 0; row < g.height; ++row) {
            const int64_t ly = gy + row;
            // Rows above or below the cell are skipped, and columns outside the line's width
            // likewise further down. This keeps the ink within the measured extent.
            if (ly < top || ly >= bottom) continue;
            // Coverage is one byte per pixel, row after row without padding.
            const uint8_t* cover = g.coverage.data() + size_t(row) * size_t(g.width);
            for (int col = 0; col < g.width; ++col) {
                const int64_t lx = gx + col;
                const uint8_t c = cover[col];
                if (c == 0 || lx < left || lx >= right) continue;
                // Adding the origin turns logical coordinates into the raster's own. They stay
                // 64-bit until visible has accepted them; only then is narrowing to int harmless.
                const int64_t px = lx + r.origin.x, py = ly + r.origin.y;
                if (!r.visible(px, py)) continue;
                if (c == 255) {
                    r.store(int(px), int(py), ink);
                    continue;
                }
                // Partial cover (anti-aliased glyphs only): mix with what lies below.
                const uint32_t under =
                    standin::gdi::rgbOfPixel(r.pixels.format, r.colors(), r.load(int(px), int(py)));
                // Each 8-bit channel is weighted by the cover, and 127 is added so that the
                // division rounds to nearest. Ink 255 over 0 at cover 128 gives (32640 + 127) /
                // 255 = 128.
                uint32_t mixed = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t a = inkRgb >> shift & 0xFF, b = under >> shift & 0xFF;
                    mixed |= ((a * c + b * (255 - c) + 127) / 255) << shift;
                }
                r.store(int(px), int(py), standin::gdi::pixelOfRgb(r.pixels.format, r.colors(), mixed));
            }
        }
    }
    const LOGFONTA& lf = dc.font->logfont;
    const int thick = m.lineThickness;
    if (lf.lfUnderline) {
        // The underline is pulled up when it would leave the cell. With height 16, ascent 12,
        // offset 4 and thickness 1 it would start at row 16, so it is put at 15.
        const int64_t at = std::min<int64_t>(baseline + m.underlineOffset, bottom - thick);
        fillBox(r, left, at, right, at + thick, ink);
    }
    if (lf.lfStrikeOut) {
        // A third of the ascent above the baseline: 4 rows up for an ascent of 12.
        const int64_t at = baseline - m.ascent / 3;
        fillBox(r, left, at, right, at + thick, ink);
    }
    // Uses the same height as the font's underline, so the two coincide when both are drawn. It
    // spans the glyph's advance, not just its ink.
    if (line.underlined >= 0) {
        const Placed& p = line.glyphs[size_t(line.underlined)];
        const int64_t at = std::min<int64_t>(baseline + m.underlineOffset, bottom - thick);
        fillBox(r, left + p.x, at, left + p.x + face.glyph(p.ch).advance, at + thick, ink);
    }
}

// Hands back the context as well as its face. A non-null face implies a non-null dc, so callers
// test only the face.
FontFace* contextFace(HDC hdc, DeviceContext*& dc) {
    dc = standin::gdi::HandleTable::instance().dc(hdc);
    return dc ? standin::gdi::faceOf(*dc->font) : nullptr;
}

// The lines of a text: broken at line ends, and at spaces to fit width when wrapping.
std::vector<std::string_view> breakLines(FontFace& face, std::string_view text, UINT format,
                                         const Layout& how, int width) {
    // The pieces are views into the caller's text, which must outlive them. Widths are measured by
    // place with the same layout used for painting, so tabs and prefixes count alike in both.
    std::vector<std::string_view> lines;
    // Line ends are not looked for here; they stay in the text as characters.
    if (format & DT_SINGLELINE) {
        lines.push_back(text);
        return lines;
    }
    size_t start = 0;
    // The comparison includes the end so that a text closing with a line end yields a last empty
    // line: "a\n" gives "a" and "". An empty text gives one empty line.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view rest = text.substr(start, end - start);
        while (format & DT_WORDBREAK && place(face, rest, how).width > width) {
            // The longest run of whole words that fits; a word alone on its line may not fit,
            // and is then cut where it overflows when the text is an edit control's.
            size_t cut = std::string_view::npos;
            // The last space that fits wins. With characters 10 wide and a width of 50, "aa bb cc"
            // is cut at 5, giving "aa bb" and "cc".
            for (size_t i = 1; i < rest.size(); ++i)
                if (rest[i] == ' ' && place(face, rest.substr(0, i), how).width <= width) cut = i;
            if (cut == std::string_view::npos && format & DT_EDITCONTROL) {
                // At least one character is taken even if it is too wide, so the loop advances
                // when the width is 0.
                cut = 1;
                while (cut < rest.size() &&
                       place(face, rest.substr(0, cut + 1), how).width <= width)
                    ++cut;
                lines.push_back(rest.substr(0, cut));
                rest = rest.substr(cut);
                continue;
            }
            // Without the edit-control flag a word that is too wide runs on to the next space.
            // With no space left, it stays whole and overflows.
            if (cut == std::string_view::npos) cut = rest.find(' ');
            if (cut == std::string_view::npos) break;
            lines.push_back(rest.substr(0, cut));
            // The spaces at the break belong to neither line. If nothing but spaces follows, the
            // search finds nothing and min leaves the rest empty.
            rest = rest.substr(std::min(rest.find_first_not_of(' ', cut), rest.size()));
        }
        lines.push_back(rest);
        if (end >= text.size()) break;
        // A CR LF pair is one break, while a single CR or LF is a break by itself.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

} // namespace

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    DeviceContext* dc;
    FontFace* face = contextFace(hdc, dc);
    // The length is a byte count and -1 has no special meaning here, unlike in DrawTextA. A null
    // string passes only with a count of 0.
    if (!face || c < 0 || (c > 0 && !lpString)) return FALSE;
    const Line line = place(*face, std::string_view(lpString ? lpString : "", size_t(c)), {});
    paint(*dc, dc->raster, *face, x, y, line);
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    DeviceContext* dc;
    FontFace* face = contextFace(hdc, dc);
    if (!face || c < 0 || (c > 0 && !lpString) || !psizl) return FALSE;
    // Measured exactly as TextOutA places it, so the size equals the box painted there. No
    // characters give width 0 but still the full cell height.
    const Line line = place(*face, std::string_view(lpString ? lpString : "", size_t(c)), {});
    *psizl = {line.width, face->metrics().height};
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    DeviceContext* dc;
    FontFace* face = contextFace(hdc, dc);
    if (!face || !lptm) return FALSE;
    const standin::gdi::FontMetrics& m = face->metrics();
    const LOGFONTA& lf = dc->font->logfont;
    // Starts zeroed, so members not set below read as 0, and the caller's record is written in one
    // go.
    TEXTMETRICA tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    // Just two weights are reported: 600 and above is bold, 500 is normal.
    tm.tmWeight = lf.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily =
        BYTE((m.fixedPitch ? FF_MODERN : FF_SWISS | TMPF_FIXED_PITCH) | TMPF_TRUETYPE);
    tm.tmCharSet = ANSI_CHARSET;
    *lptm = tm;
    return TRUE;
}

int WINAPI DrawTextExA(HDC hdc, LPSTR lpchText, int cchText, LPRECT lprc, UINT format,
                       LPDRAWTEXTPARAMS lpdtp) {
    DeviceContext* dc;
    FontFace* face = contextFace(hdc, dc);
    if (!face || !lprc || (!lpchText && cchText != 0)) return 0;
    static constexpr standin::machine::RecordSize paramsSize{
        "DRAWTEXTPARAMS", "cbSize", "sizeof(DRAWTEXTPARAMS)", sizeof(DRAWTEXTPARAMS)};
    // The size field is checked before any other member of the record is read.
    if (lpdtp && !standin::machine::sizeFieldOk("DrawTextExA", paramsSize, lpdtp->cbSize)) return 0;
    // A negative count means the text ends at its NUL. The null check above has already refused a
    // null text with such a count.
    const std::string_view text(lpchText ? lpchText : "",
                                cchText < 0 ? std::strlen(lpchText) : size_t(cchText));
    const standin::gdi::FontMetrics& m = face->metrics();
    Layout how;
    how.expandTabs = format & DT_EXPANDTABS;
    how.prefixes = !(format & DT_NOPREFIX);
    // Tab stops are counted in average characters: with an average of 7 and no length given, they
    // lie 56 apart.
    how.tabWidth = m.aveCharWidth * (lpdtp && lpdtp->iTabLength > 0 ? lpdtp->iTabLength : 8);
    const int leftMargin = lpdtp ? lpdtp->iLeftMargin * m.aveCharWidth : 0;
    const int rightMargin = lpdtp ? lpdtp->iRightMargin * m.aveCharWidth : 0;
    const RECT box = *lprc;
    // Margins wider than the box leave a width of 0 rather than a negative one, which the breaking
    // loop relies on to finish.
    const int width = int(std::clamp<int64_t>(
        int64_t(box.right) - box.left - leftMargin - rightMargin, 0, INT32_MAX));

    std::vector<Line> lines;
    for (std::string_view l : breakLines(*face, text, format, how, width))
        lines.push_back(place(*face, l, how));
    if (lpdtp) lpdtp->uiLengthDrawn = UINT(text.size());
    const int total = int(lines.size()) * m.height;

    // Measuring paints nothing and moves only the right and bottom edges. Wrapped text is first
    // broken to the given width, then the right edge goes to the widest line: left 10, no margins
    // and widest 50 give 60.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        lprc->right = LONG(
            std::min<int64_t>(int64_t(box.left) + leftMargin + widest + rightMargin, INT32_MAX));
        lprc->bottom = LONG(std::min<int64_t>(int64_t(box.top) + total, INT32_MAX));
        return total;
    }

    int64_t y = box.top;
    // Vertical placement applies to single lines only. A 16-high line centred in a box of 20
    // starts 2 below the top; one taller than the box starts above it.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = box.top + (int64_t(box.bottom) - box.top - m.height) / 2;
        else if (format & DT_BOTTOM)
            y = int64_t(box.bottom) - m.height;
    }
    const int64_t firstY = y;
    // The clip is set on a copy, so the context's own raster keeps its clipping for later calls.
    standin::gdi::Raster clipped = format & DT_NOCLIP ? dc->raster : dc->raster.restrictedTo(box);
    for (const Line& l : lines) {
        // An edit control shows no line cut off by the bottom edge, except the first, which is
        // drawn even when the box is too low for it.
        if (format & DT_EDITCONTROL && y + m.height > box.bottom && y != firstY) break;
        int64_t x = int64_t(box.left) + leftMargin;
        // Centres between the margins. A line wider than that space gets a negative shift and
        // hangs over on both sides.
        if (format & DT_CENTER)
            x += (int64_t(width) - l.width) / 2;
        else if (format & DT_RIGHT)
            x = int64_t(box.right) - rightMargin - l.width;
        // paint takes int positions, so a line beyond that range is left out, yet it still counts
        // towards the returned height.
        if (x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX)
            paint(*dc, clipped, *face, int(x), int(y), l);
        y += m.height;
    }
    // Measured from the top of the box, so the shift of a centred or bottom line is included: the
    // 16-high line centred in 20 returns 18.
    return int(std::min<int64_t>(y - box.top, INT32_MAX));
}

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    // The cast drops const only to fit the signature: DrawTextExA reads the text and does not
    // write to it.
    return DrawTextExA(hdc, const_cast<LPSTR>(lpchText), cchText, lprc, format, nullptr);
}
