#include "host/TextInput.h"

#include <cstdint>

namespace host {
namespace {

// The code points Windows-1252 keeps at 0x80-0x9F (0: unused).
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int windows1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp && cp != 0) return 0x80 + i;
    return -1;
}

} // namespace

std::string utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t lead = uint8_t(utf8[i]);
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + size_t(length) > utf8.size()) {
            ++i;
            continue;
        }
        uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const uint8_t c = uint8_t(utf8[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = cp << 6 | (c & 0x3F);
        }
        i += valid ? size_t(length) : 1;
        if (!valid) continue;
        const int byte = windows1252(cp);
        if (byte >= 0) out += char(byte);
    }
    return out;
}

} // namespace host
