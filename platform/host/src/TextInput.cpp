#include "host/TextInput.h"

#include <machine/CodePage.h>

#include <cstdint>

namespace standin::host {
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
        const int byte = standin::machine::unicodeToWindows1252(cp);
        if (byte >= 0) out += char(byte);
    }
    return out;
}

} // namespace standin::host
