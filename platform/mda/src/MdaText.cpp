/*
 * Turns display cells, with the character in the low byte and the attribute in the high byte, into
 * UTF-8 text. mdaLookOf reads the attribute and mdaGlyph the character; the row functions combine
 * them, either as plain text or with escape sequences for a terminal.
 */
#include "mda/MdaText.h"

#include <machine/CodePage.h>

#include <array>

namespace {

// Writes one to three bytes, enough for code points up to 0xFFFF. The light shade, 0x2591, becomes
// E2 96 91.
std::string utf8Of(uint32_t codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
    return out;
}

} // namespace

// The mask 0x77 leaves out bits 3 and 7, so 0x00, 0x08, 0x80 and 0x88 are invisible. 0x70 is
// reverse, 0x01 underlined and 0x09 both bright and underlined, while 0x71 is neither reverse nor
// underlined.
MdaLook mdaLookOf(uint8_t attribute) {
    const int foreground = attribute & 0x07;
    const int background = (attribute >> 4) & 0x07;
    MdaLook look{(attribute & 0x77) != 0, (attribute & 0x08) != 0, false, false};
    if (background == 7 && foreground == 0) look.reverse = true;
    if (foreground == 1 && background == 0) look.underline = true;
    return look;
}

const char* mdaGlyph(uint8_t character) {
    // Built at the first call and kept, so the pointers returned stay valid afterwards.
    static const auto glyphs = [] {
        std::array<std::string, 256> table;
        for (int c = 0; c < 256; ++c)
            table[size_t(c)] = utf8Of(standin::machine::codePage437ToUnicode(uint8_t(c)));
        return table;
    }();
    return glyphs[character].c_str();
}

std::string mdaRowAsText(const uint16_t* cells, int row) {
    std::string line;
    for (int column = 0; column < kMdaColumns; ++column) {
        const uint16_t cell = cells[row * kMdaColumns + column];
        // A space stands for an invisible cell, so the cells after it keep their columns.
        line += mdaLookOf(uint8_t(cell >> 8)).visible ? mdaGlyph(uint8_t(cell)) : " ";
    }
    return line;
}

std::string mdaCellsAsText(const uint16_t* cells) {
    std::string text;
    for (int row = 0; row < kMdaRows; ++row) text += mdaRowAsText(cells, row) + "\n";
    return text;
}

std::string mdaRowAsTerminalText(const uint16_t* cells, int row) {
    std::string line;
    std::string current;
    for (int column = 0; column < kMdaColumns; ++column) {
        const uint16_t cell = cells[row * kMdaColumns + column];
        const MdaLook look = mdaLookOf(uint8_t(cell >> 8));
        // Each sequence starts with 0, which clears the look before it, so only the attributes
        // wanted now need naming.
        std::string sgr = "\x1b[0";
        if (look.visible && look.bright) sgr += ";1";
        if (look.visible && look.underline) sgr += ";4";
        if (look.visible && look.reverse) sgr += ";7";
        sgr += "m";
        // Written only where the look changes; current starts empty, so the first cell always
        // writes its own.
        if (sgr != current) {
            line += sgr;
            current = sgr;
        }
        line += look.visible ? mdaGlyph(uint8_t(cell)) : " ";
    }
    return line + "\x1b[0m";
}
