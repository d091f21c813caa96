#pragma once
// What the display shows, written as a picture file: the script's dumps and the picture a failed
// run leaves behind.
#include <machine/Display.h>

#include <string>

namespace standin::gdi {

// Writes the part (x, y, width, height) of what the display shows as a 24-bit BMP file; the
// part is cut to the display. False when the file cannot be written.
bool writeDisplayBmp(const std::string& path, machine::Display& display, int x, int y, int width,
                     int height);

} // namespace standin::gdi
