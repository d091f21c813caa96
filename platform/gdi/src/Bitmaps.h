#pragma once
#include "Objects.h"

#include <cstdint>
#include <span>

namespace standin::gdi {

// A new bitmap of zeroed pixels, rows padded to four bytes; nullptr when a side is outside
// 1 ... 16384 or the memory would pass the cap.
Bitmap* newBitmap(const machine::PixelFormat& format, int width, int height, bool dib,
                  bool bottomUp, std::span<const uint32_t> colors);

} // namespace standin::gdi
