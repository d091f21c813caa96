#pragma once
// Windows-1252, the code page of every text the programs handle.
#include <cstdint>

namespace standin::machine {

// The Unicode code point a byte stands for; the five bytes the code page leaves unused stand
// for the control code of the same value.
uint32_t windows1252ToUnicode(uint8_t byte);
// The byte of a code point, or -1 when the code page has none for it.
int unicodeToWindows1252(uint32_t codePoint);

} // namespace standin::machine
