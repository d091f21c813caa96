#pragma once
#include "mda.h"

#include <windows.h>

#include <array>
#include <cstdint>

// The picture the monochrome monitor shows: 720 x 350 pixels, a cell of 9 x 14 for each of the
// 80 x 25 characters, their code page 437 glyphs drawn through GDI in the phosphor's colour
// (mda.phosphor: green or amber) on black, bright, underlined, reversed or blank as the
// attributes say.
class MdaPicture {
public:
    static constexpr int kCellWidth = 9;
    static constexpr int kCellHeight = 14;
    static constexpr int kWidth = kMdaColumns * kCellWidth;
    static constexpr int kHeight = kMdaRows * kCellHeight;

    MdaPicture();
    ~MdaPicture();
    MdaPicture(const MdaPicture&) = delete;
    MdaPicture& operator=(const MdaPicture&) = delete;

    // Draws the cells that differ from the last drawing (all of them the first time); false when
    // none did.
    bool draw(const uint16_t* cells);
    // Rows of kWidth pixels, 0x00RRGGBB; none when GDI could not give the picture its memory.
    const uint32_t* pixels() const { return bits_; }

private:
    void drawCell(int column, int row, uint16_t cell);

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    HBRUSH black_ = nullptr;
    HBRUSH normal_ = nullptr;
    HBRUSH bright_ = nullptr;
    COLORREF normalColour_ = 0;
    COLORREF brightColour_ = 0;
    int glyphLeft_ = 0; // where a glyph starts in its cell
    uint32_t* bits_ = nullptr;
    std::array<uint16_t, kMdaCells> drawn_{};
    bool drawnOnce_ = false;
};
