/*
 * Converts UTF-8 text to Windows-1252 bytes, dropping whatever does not decode or has no byte in
 * that code page.
 */
#include "host/TextInput.h"

#include <machine/CodePage.h>

namespace standin::host {
std::string utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        // Only this call moves i, so the loop ends because it steps past malformed bytes too.
        const auto cp = machine::nextUtf8CodePoint(utf8, i);
        const int byte = cp ? machine::unicodeToWindows1252(*cp) : -1;
        if (byte >= 0) out += char(byte);
    }
    return out;
}

} // namespace standin::host
