#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace standin::gdi {

// Reads the whole file a program names (a Windows path). Refuses a file larger than maxBytes
// before reading it. On failure returns false with the reason in error.
bool readProgramFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                     std::string& error);

} // namespace standin::gdi
