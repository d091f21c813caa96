/*
 * Converts between Windows-1252 bytes and Unicode code points, and reads UTF-8 one code point at a
 * time. Only bytes 0x80-0x9F need the table.
 */
#include "machine/CodePage.h"

namespace standin::machine {
namespace {

// The code points of bytes 0x80-0x9F (0: unused byte). The rest of the page is Latin-1.
constexpr uint16_t kHighBytes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

uint32_t windows1252ToUnicode(uint8_t byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const uint16_t cp = kHighBytes[byte - 0x80];
    // An unused byte such as 0x81 becomes the code point of the same value; the way back gives -1
    // for it.
    return cp ? cp : byte;
}

int unicodeToWindows1252(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighBytes[i] == codePoint && codePoint != 0) return 0x80 + i;
    return -1;
}

// pos must lie inside utf8. A malformed or cut-off sequence moves pos by one byte, so a caller's
// loop goes on and can pick up at the next valid lead byte.
std::optional<uint32_t> nextUtf8CodePoint(std::string_view utf8, size_t& pos) {
    const uint8_t lead = uint8_t(utf8[pos]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || pos + size_t(length) > utf8.size()) {
        ++pos;
        return std::nullopt;
    }
    // Keeps the lead byte's payload: E2 82 AC starts as 2, then becomes 0x82 and 0x20AC.
    uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const uint8_t c = uint8_t(utf8[pos + size_t(k)]);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return std::nullopt;
        }
        cp = cp << 6 | (c & 0x3F);
    }
    pos += size_t(length);
    return cp;
}

} // namespace standin::machine
