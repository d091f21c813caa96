#pragma once
// Windows-1252, the code page of every text the programs handle, and code page 437, the
// character set of the monochrome display.
#include <cstdint>
#include <optional>
#include <string_view>

namespace standin::machine {

// The Unicode code point a byte stands for; the five bytes the code page leaves unused stand
// for the control code of the same value.
uint32_t windows1252ToUnicode(uint8_t byte);
// The byte of a code point, or -1 when the code page has none for it.
int unicodeToWindows1252(uint32_t codePoint);
// The code point of the UTF-8 character at pos, which moves past it; none for a malformed
// sequence (pos moves past its first byte).
std::optional<uint32_t> nextUtf8CodePoint(std::string_view utf8, size_t& pos);

// The code point of the glyph the monochrome display's character generator draws for a byte of
// code page 437 (0 and 255 draw blank).
uint32_t codePage437ToUnicode(uint8_t byte);

} // namespace standin::machine
