#pragma once
#include <string>

namespace machine {

class Display;

// Writes the part (x, y, width, height) of what the display shows as a 24-bit BMP file; the
// part is cut to the display. False when the file cannot be written.
bool writeDisplayBmp(const std::string& path, Display& display, int x, int y, int width,
                     int height);

} // namespace machine
