#pragma once
// The run-length encodings of 8- and 4-bit BMP files.
#include <machine/Image.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace standin::gdi {

// The pixel format of a run-length bitmap of bitCount bits with compression BI_RLE8 or
// BI_RLE4; none for any other pair.
std::optional<machine::PixelFormat> runLengthFormat(int bitCount, uint32_t compression);

// Decodes the stream into image, already allocated in its run-length format and zero-filled
// (the index of pixels the stream skips); every index must be below colours. The stream's lines run
// bottom up. Every run and delta must stay inside its line as stored (padded to 32 bits) and the
// picture, and the stream must end with its end-of-bitmap mark; otherwise returns false with the
// reason in error.
bool decodeRunLength(std::span<const uint8_t> stream, uint32_t colours, machine::Image& image,
                     std::string& error);

} // namespace standin::gdi
