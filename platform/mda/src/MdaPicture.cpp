/*
 * Draws the cells of a text screen with GDI into a 32-bit bitmap in memory, in one of two phosphor
 * colours. The constructor makes the bitmap, the font and the brushes once. After that draw
 * compares each cell with the copy kept from the call before and hands those that differ to
 * drawCell, which paints the background, the glyph and the underline.
 */
#include "mda/MdaPicture.h"

#include "mda/MdaText.h"

#include <machine/Machine.h>

namespace {

// The phosphor's colour, normal and bright.
struct Phosphor {
    COLORREF normal;
    COLORREF bright;
};

// The name must match "amber" exactly; whatever else the profile says gives green.
Phosphor phosphorOf(const std::string& name) {
    if (name == "amber") return {RGB(0xC8, 0x80, 0x00), RGB(0xFF, 0xC0, 0x30)};
    return {RGB(0x10, 0xB0, 0x30), RGB(0x70, 0xFF, 0x80)};
}

} // namespace

MdaPicture::MdaPicture() {
    const Phosphor phosphor =
        phosphorOf(standin::machine::Machine::current().profile().text("mda.phosphor", "green"));
    normalColour_ = phosphor.normal;
    brightColour_ = phosphor.bright;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight; // top row first
    info.bmiHeader.biPlanes = 1;
    // At four bytes a pixel the rows need no padding, so pixel (x, y) is at index y * kWidth + x.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // bits_ is set only past this check, and draw tests it before it uses the DC.
    if (!dc_ || !bitmap_) return;
    bits_ = static_cast<uint32_t*>(bits);
    // The objects the DC held before are kept, because the destructor has to select them again.
    oldBitmap_ = SelectObject(dc_, bitmap_);
    // The text screen's character set, one glyph a cell.
    font_ = CreateFontA(kCellHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, OEM_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                        FIXED_PITCH | FF_MODERN, "Terminal");
    oldFont_ = SelectObject(dc_, font_);
    SIZE glyph{};
    GetTextExtentPoint32A(dc_, "M", 1, &glyph);
    // Centres a glyph narrower than the cell: 6 pixels in a cell of 9 start at 1, 8 pixels start
    // at 0. A wider one starts at the left edge.
    glyphLeft_ = glyph.cx < kCellWidth ? (kCellWidth - int(glyph.cx)) / 2 : 0;
    // Text then sets only the glyph's own pixels and leaves the background that drawCell filled.
    SetBkMode(dc_, TRANSPARENT);
    black_ = CreateSolidBrush(RGB(0, 0, 0));
    normal_ = CreateSolidBrush(normalColour_);
    bright_ = CreateSolidBrush(brightColour_);
}

MdaPicture::~MdaPicture() {
    if (dc_) {
        // GDI does not delete a bitmap or font that is still selected into a DC, so both are taken
        // out before the loop below deletes them.
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (oldBitmap_) SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    for (HGDIOBJ o :
         {HGDIOBJ(font_), HGDIOBJ(bitmap_), HGDIOBJ(black_), HGDIOBJ(normal_), HGDIOBJ(bright_)})
        if (o) DeleteObject(o);
}

bool MdaPicture::draw(const uint16_t* cells) {
    if (!bits_) return false;
    bool changed = false;
    for (int i = 0; i < kMdaCells; ++i) {
        // Until the first pass is complete drawn_ says nothing about the bitmap, so that pass
        // paints every cell, even those equal to it, and returns true.
        if (drawnOnce_ && drawn_[size_t(i)] == cells[i]) continue;
        drawn_[size_t(i)] = cells[i];
        drawCell(i % kMdaColumns, i / kMdaColumns, cells[i]);
        changed = true;
    }
    drawnOnce_ = true;
    return changed;
}

void MdaPicture::drawCell(int column, int row, uint16_t cell) {
    const MdaLook look = mdaLookOf(uint8_t(cell >> 8));
    const int x = column * kCellWidth;
    const int y = row * kCellHeight;
    const RECT box{x, y, x + kCellWidth, y + kCellHeight};
    HBRUSH ink = look.bright ? bright_ : normal_;
    // Filling the whole box first wipes the glyph and underline drawn there before. An invisible
    // cell is done after this, all black.
    FillRect(dc_, &box, look.visible && look.reverse ? ink : black_);
    if (!look.visible) return;
    // In reverse the glyph is black and brightness shows in the background instead: attribute 0x78
    // gives black on the bright colour.
    SetTextColor(dc_, look.reverse ? RGB(0, 0, 0) : look.bright ? brightColour_ : normalColour_);
    const char character = char(cell & 0xFF);
    TextOutA(dc_, x + glyphLeft_, y, &character, 1);
    if (look.underline) {
        // The adapter underlines on the cell's last scan line.
        const RECT line{x, y + kCellHeight - 1, x + kCellWidth, y + kCellHeight};
        FillRect(dc_, &line, ink);
    }
}
