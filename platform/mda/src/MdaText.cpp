#include "mda/MdaText.h"

namespace {

// Code page 437 as the adapter's character generator draws it, in UTF-8; cell 0 is blank.
const char* const kGlyphs[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  "►",  "◄", "↕",
    "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", " ", "!", "\"", "#",  "$", "%",
    "&", "'", "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4", "5",  "6",  "7", "8",
    "9", ":", ";", "<", "=", ">", "?", "@", "A", "B", "C", "D", "E", "F", "G", "H",  "I",  "J", "K",
    "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[",  "\\", "]", "^",
    "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",  "o",  "p", "q",
    "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂", "Ç", "ü",  "é",  "â", "ä",
    "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ", "ô", "ö",  "ò",  "û", "ù",
    "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º",  "¿",  "⌐", "¬",
    "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║",  "╗",  "╝", "╜",
    "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═",  "╬",  "╧", "╨",
    "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀", "α",  "ß",  "Γ", "π",
    "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±", "≥", "≤",  "⌠",  "⌡", "÷",
    "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

// What an attribute byte makes of a cell: blank, normal, bright, underlined or reverse video.
struct Look {
    bool visible;
    bool bright;
    bool underline;
    bool reverse;
};

Look lookOf(uint8_t attribute) {
    const int foreground = attribute & 0x07;
    const int background = (attribute >> 4) & 0x07;
    Look look{(attribute & 0x77) != 0, (attribute & 0x08) != 0, false, false};
    if (background == 7 && foreground == 0) look.reverse = true;
    if (foreground == 1 && background == 0) look.underline = true;
    return look;
}

} // namespace

const char* mdaGlyph(uint8_t character) {
    return kGlyphs[character];
}

std::string mdaRowAsText(const uint16_t* cells, int row) {
    std::string line;
    for (int column = 0; column < kMdaColumns; ++column) {
        const uint16_t cell = cells[row * kMdaColumns + column];
        line += lookOf(uint8_t(cell >> 8)).visible ? mdaGlyph(uint8_t(cell)) : " ";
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
        const Look look = lookOf(uint8_t(cell >> 8));
        std::string sgr = "\x1b[0";
        if (look.visible && look.bright) sgr += ";1";
        if (look.visible && look.underline) sgr += ";4";
        if (look.visible && look.reverse) sgr += ";7";
        sgr += "m";
        if (sgr != current) {
            line += sgr;
            current = sgr;
        }
        line += look.visible ? mdaGlyph(uint8_t(cell)) : " ";
    }
    return line + "\x1b[0m";
}
