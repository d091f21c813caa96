/*
 * Turns logical fonts into measured faces and rendered glyphs. CreateFontA packs its arguments
 * into a LOGFONTA for CreateFontIndirectA, which stores the description in the current machine's
 * handle table without opening a font file. The first faceOf call chooses a file by pitch, weight
 * and slant, opens it through Typefaces, and builds or reuses a FreeTypeFace. That face measures
 * itself when constructed and renders a glyph when it is first asked for. Several faces can share
 * one FT_Face, so each has its own FT_Size and activates it before loading a glyph.
 */
#include "Fonts.h"

#include "Objects.h"

#include <machine/CodePage.h>
#include <machine/Machine.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace standin::gdi {
namespace {

// The em, in pixels, of a font whose height is left to the system.
constexpr int kDefaultEm = 11;
// Taller fonts are drawn this tall.
constexpr LONG kMaxHeight = 1024;

std::string lower(const char* s) {
    std::string out;
    for (; *s; ++s) out += (*s >= 'A' && *s <= 'Z') ? char(*s - 'A' + 'a') : *s;
    return out;
}

// FreeType and the typeface files it has open: files read from disk serve every machine, and are
// kept for the whole process, as text is drawn while the program's statics are torn down.
class Typefaces {
public:
    static Typefaces& instance() {
        static Typefaces* t = new Typefaces;
        return *t;
    }
    // Failures are remembered too: a path that could not be opened stays in the map as nullptr and
    // is not tried again. The FT_Face remains the property of this class; callers borrow it.
    FT_Face open(const std::string& path) {
        const auto it = faces_.find(path);
        if (it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        if (library_ && FT_New_Face(library_, path.c_str(), 0, &face) != 0) face = nullptr;
        faces_[path] = face;
        return face;
    }

private:
    Typefaces() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

// Converts font units to pixels, rounded to the nearest: 1901 units at an em of 11, with 2048
// units per em, give 10.21 and so 10.
int scaled(double units, double em, double unitsPerEm) {
    return int(std::lround(units * em / unitsPerEm));
}

class FreeTypeFace : public FontFace {
public:
    // height: negative for the em in pixels, positive for the cell.
    FreeTypeFace(FT_Face face, int height, bool antialias, bool fixedPitch, bool oem)
        : face_(face), antialias_(antialias), oem_(oem) {
        // Every conversion below divides by this, so a face that reports zero gets a usable value
        // instead.
        const double upem = face->units_per_EM ? face->units_per_EM : 2048;
        // FreeType gives the descender as negative below the baseline; flipping the sign makes
        // both values distances that can be added.
        double ascender = face->ascender, descender = -face->descender;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
            ascender = os2->usWinAscent;
            descender = os2->usWinDescent;
        }
        FontMetrics& m = metrics_;
        double em;
        if (height > 0) {
            // The cell covers ascender plus descender, so the em comes out smaller than the
            // height. With 1901, 483 and 2048 units, a height of 20 gives an em of 17.18, an
            // ascent of 16, a descent of 4 and an internal leading of 3.
            em = height * upem / (ascender + descender);
            m.ascent = int(std::lround(height * ascender / (ascender + descender)));
            // Taken as the remainder, not rounded by itself, so that ascent and descent add up to
            // exactly the height asked for.
            m.descent = height - m.ascent;
        } else {
            em = -height;
            m.ascent = scaled(ascender, em, upem);
            m.descent = scaled(descender, em, upem);
        }
        m.height = m.ascent + m.descent;
        m.internalLeading = std::max(0, m.height - int(std::lround(em)));
        m.maxCharWidth = scaled(face->max_advance_width, em, upem);
        m.underlineOffset = std::max(1, scaled(-face->underline_position, em, upem));
        m.lineThickness = std::max(1, scaled(face->underline_thickness, em, upem));
        m.fixedPitch = fixedPitch;
        FT_New_Size(face_, &size_);
        FT_Activate_Size(size_);
        // The size is in 26.6 fixed point, hence the factor 64, and at 72 dpi one point is one
        // pixel. An em of 17.18 becomes 1100; the zero width means the same as the height.
        FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72);
        // The fallback renders a glyph, so this has to come after the size is set.
        m.aveCharWidth = os2 && os2->xAvgCharWidth > 0 ? scaled(os2->xAvgCharWidth, em, upem)
                                                       : glyph('x').advance;
    }

    const FontMetrics& metrics() const override { return metrics_; }

    const Glyph& glyph(uint8_t ch) override {
        // A character that fails to load is kept as an empty glyph with no advance, so it is not
        // tried again. The array never moves its slots, so the returned reference lasts as long as
        // the face.
        std::optional<Glyph>& slot = glyphs_[ch];
        if (!slot) slot = render(ch);
        return *slot;
    }

private:
    Glyph render(uint8_t ch) {
        Glyph g;
        // Another FreeTypeFace on the same FT_Face may have activated its own size since the last
        // call; without this the glyph could come out at that size.
        FT_Activate_Size(size_);
        const FT_Int32 flags =
            FT_LOAD_RENDER | (antialias_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        const uint32_t character = oem_ ? machine::codePage437ToUnicode(ch) : unicodeOf(ch);
        if (FT_Load_Char(face_, character, flags) != 0) return g;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& b = slot->bitmap;
        // Rounds 26.6 fixed point to whole pixels: 420 is 6.56 pixels, and (420 + 32) >> 6 gives
        // 7.
        g.advance = int((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(b.width);
        g.height = int(b.rows);
        g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            // Rows are pitch bytes apart, which can differ from the width and can be negative, so
            // the offset is computed as a signed number.
            const uint8_t* row = b.buffer + int64_t(y) * b.pitch;
            for (int x = 0; x < g.width; ++x) {
                // Monochrome rows hold eight pixels to the byte, leftmost in the highest bit: x =
                // 10 reads row[1] shifted right by 5. Set bits become 255, so both modes yield the
                // same coverage scale.
                const uint8_t v = b.pixel_mode == FT_PIXEL_MODE_MONO
                                      ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                                      : row[x];
                g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = v;
            }
        }
        return g;
    }

    FT_Face face_;
    FT_Size size_ = nullptr;
    bool antialias_;
    bool oem_; // the bytes are code page 437, as on the text screen
    FontMetrics metrics_;
    std::array<std::optional<Glyph>, 256> glyphs_;
};

// One sign of fixed pitch is enough: the pitch bits, the family bits or the name. The name is
// compared in lower case, so "Courier New" matches by its start.
bool fixedPitchFont(const LOGFONTA& lf) {
    const std::string name = lower(lf.lfFaceName);
    return (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH ||
           (lf.lfPitchAndFamily & 0xF0) == FF_MODERN || name.rfind("courier", 0) == 0 ||
           name.find("mono") != std::string::npos;
}

} // namespace

uint32_t unicodeOf(uint8_t ch) {
    return machine::windows1252ToUnicode(ch);
}

FontFace* faceOf(Font& font) {
    // A font belongs to the table of one machine: its face is found once, from that machine's
    // font settings.
    if (font.face) return font.face.get();
    const LOGFONTA& lf = font.logfont;
    const machine::Profile& profile = machine::Machine::current().profile();
    const std::string dir = profile.text("fonts.dir", "/usr/share/fonts/truetype/dejavu");
    const bool antialias = profile.flag("fonts.antialias", false);
    const bool fixed = fixedPitchFont(lf);
    const bool bold = lf.lfWeight >= FW_SEMIBOLD;
    const bool italic = lf.lfItalic != 0;
    // The sign survives the clamp because it chooses between em and cell: -2000 becomes -1024, and
    // 0 becomes -11.
    const int height =
        lf.lfHeight == 0 ? -kDefaultEm : std::clamp<LONG>(lf.lfHeight, -kMaxHeight, kMaxHeight);

    const std::string family = dir + (fixed ? "/DejaVuSansMono" : "/DejaVuSans");
    const std::string style = bold && italic ? "-BoldOblique"
                              : bold         ? "-Bold"
                              : italic       ? "-Oblique"
                                             : "";
    FT_Face face = Typefaces::instance().open(family + style + ".ttf");
    std::string path = family + style + ".ttf";
    // Without the styled file the plain one of the same family is used. path follows along, so the
    // key below names the file really opened and the face is shared with the plain font.
    if (!face) {
        path = family + ".ttf";
        face = Typefaces::instance().open(path);
    }
    if (!face) return nullptr;

    // Fonts of the same file and size share their face and glyphs, on every machine: the key
    // holds all a face is made from. Kept for the process, as the typefaces are.
    const bool oem = lf.lfCharSet == OEM_CHARSET;
    using Key = std::tuple<std::string, int, bool, bool>;
    static auto* shared = new std::map<Key, std::shared_ptr<FontFace>>;
    // The pitch needs no place in the key, as it already decides the file name in path. A new key
    // starts with an empty pointer, which the next line fills.
    std::shared_ptr<FontFace>& entry = (*shared)[Key{path, height, antialias, oem}];
    if (!entry) entry = std::make_shared<FreeTypeFace>(face, height, antialias, fixed, oem);
    font.face = entry;
    return entry.get();
}

} // namespace standin::gdi

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
    if (!lplf) return nullptr;
    if (standin::machine::Machine::current().takeFault("CreateFontIndirectA")) return nullptr;
    auto font = std::make_unique<standin::gdi::Font>();
    font->logfont = *lplf;
    // The caller may have filled the whole array, and lower() later reads the name up to its
    // terminator.
    font->logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return HFONT(standin::gdi::HandleTable::instance().add(std::move(font))->handle);
}

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    LOGFONTA lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = BYTE(bItalic);
    lf.lfUnderline = BYTE(bUnderline);
    lf.lfStrikeOut = BYTE(bStrikeOut);
    lf.lfCharSet = BYTE(iCharSet);
    lf.lfOutPrecision = BYTE(iOutPrecision);
    lf.lfClipPrecision = BYTE(iClipPrecision);
    lf.lfQuality = BYTE(iQuality);
    lf.lfPitchAndFamily = BYTE(iPitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied into the zeroed structure, so the name stays
    // terminated; a null name leaves it empty.
    if (pszFaceName) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}
