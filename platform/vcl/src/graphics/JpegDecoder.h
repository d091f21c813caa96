#pragma once
// JPEG files into pixels, through libjpeg with an error manager of our own: a corrupt,
// truncated or unsupported file gives an error text, never an exit and never partial pixels.
#include <machine/Image.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace standin::vcl {

enum class JpegOutput {
    Rgb24,     // B, G, R bytes
    Palette256 // 8-bit indices into at most 256 colours chosen for the picture
};

// The largest picture decoded: pixels a side, and pixels in all.
constexpr int kJpegMaxSide = 16384;
constexpr int64_t kJpegMaxPixels = int64_t(1) << 26;

// Decodes size bytes at data. On failure returns false with a readable reason in error and
// leaves image as it was.
bool decodeJpeg(const uint8_t* data, size_t size, JpegOutput output, machine::Image& image,
                std::string& error);

} // namespace standin::vcl
