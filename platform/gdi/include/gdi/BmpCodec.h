#pragma once
// BMP files: one reader and one writer for every layer that loads or saves bitmaps. The reader
// takes outside input: every field is checked before use and a bad file is refused with a
// reason, never read beyond its end.
#include <machine/Image.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace standin::gdi {

// Reads a file image: 1, 4, 8 and 24 bits, 16 and 32 bits plain or with bit fields,
// uncompressed, bottom-up or top-down. The image keeps the file's depth and colour table. On
// failure returns false with the reason in error and leaves image as it was.
bool decodeBmp(std::span<const uint8_t> file, machine::Image& image, std::string& error);

// Writes pixels as a bottom-up file of 8, 16, 24 or 32 bits, converting when the depths differ.
// colors: the colours of an index source, and the palette an 8-bit file is written with (empty:
// the source's default colours, or the system palette for a direct source). 16-bit files keep
// a 16-bit source's channel masks (5-6-5 otherwise).
bool encodeBmp(const machine::PixelBuffer& pixels, std::span<const uint32_t> colors,
               int bitsPerPixel, std::vector<uint8_t>& file, std::string& error);

} // namespace standin::gdi
