#pragma once
// Fonts through FreeType: logical fonts resolve to the DejaVu faces at a pixel size, and the
// glyphs of the 256 characters (Windows-1252, or code page 437 for OEM_CHARSET) are rendered once
// and kept.
#include <wingdi.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace standin::gdi {

struct Font;

struct Glyph {
    int advance = 0;
    int left = 0; // ink columns right of the pen position
    int top = 0;  // ink rows above the baseline
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage; // width x height: 0 none ... 255 full
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0; // ascent + descent: the cell, and the height of every text extent
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 0; // rows below the baseline
    int lineThickness = 1;
    bool fixedPitch = false;
};

// One face at one size.
class FontFace {
public:
    virtual ~FontFace() = default;
    virtual const FontMetrics& metrics() const = 0;
    virtual const Glyph& glyph(uint8_t ch) = 0;
};

// The face a font draws with, found on first use; nullptr when its font files cannot be read.
FontFace* faceOf(Font& font);

// The Unicode character of a Windows-1252 byte.
uint32_t unicodeOf(uint8_t ch);

} // namespace standin::gdi
