#pragma once
#include "mda.h"

#include <string>

// How the monochrome display looks, as text: for dumps and the terminal viewer.

// What an attribute byte makes of a cell: blank, normal, bright, underlined or reverse video.
struct MdaLook {
    bool visible;
    bool bright;
    bool underline;
    bool reverse;
};
MdaLook mdaLookOf(uint8_t attribute);

// The UTF-8 glyph of a character code (code page 437; 0 is blank).
const char* mdaGlyph(uint8_t character);
// One row of 80 glyphs; cells whose attribute makes them invisible are blanks.
std::string mdaRowAsText(const uint16_t* cells, int row);
// The 25 rows, each ended by a line feed.
std::string mdaCellsAsText(const uint16_t* cells);
// One row with terminal escapes for bright, underlined and reverse cells.
std::string mdaRowAsTerminalText(const uint16_t* cells, int row);
