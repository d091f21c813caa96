#pragma once
#include <string>
#include <string_view>

namespace standin::host {

// Text the host typed (UTF-8) as Windows-1252 bytes; characters that code page lacks are
// dropped, never cut to 8 bits. Malformed bytes are dropped too.
std::string utf8ToWindows1252(std::string_view utf8);

} // namespace standin::host
