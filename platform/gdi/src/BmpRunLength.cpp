#include "BmpRunLength.h"

#include <wingdi.h>

#include <algorithm>

namespace standin::gdi {
namespace {

// The escapes that follow a zero count.
constexpr uint8_t kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2;

bool refuse(std::string& error, const char* reason) {
    error = reason;
    return false;
}

} // namespace

std::optional<machine::PixelFormat> runLengthFormat(int bitCount, uint32_t compression) {
    if ((compression == BI_RLE8 && bitCount == 8) || (compression == BI_RLE4 && bitCount == 4))
        return machine::PixelFormat::indexed(bitCount);
    return std::nullopt;
}

bool decodeRunLength(std::span<const uint8_t> stream, uint32_t colours, machine::Image& image,
                     std::string& error) {
    const int bits = image.format.bitsPerPixel;
    const bool fourBit = bits == 4;
    const int width = image.width, lines = image.height;
    // A line as stored takes whole 32-bit words; encoders write runs over the padding too, and
    // those pixels are dropped.
    const int stored = (width * bits + 31) / 32 * 32 / bits;
    int x = 0, line = 0; // line counts from the bottom
    size_t at = 0;
    // Puts count pixels at the position; index(i) gives the i-th.
    const auto put = [&](int count, auto index) {
        if (line >= lines || count > stored - x) return refuse(error, "run past the line");
        uint8_t* row = image.row(lines - 1 - line);
        const int kept = std::min(count, std::max(width - x, 0));
        for (int i = 0; i < kept; ++i) {
            const uint32_t pixel = index(i);
            if (pixel >= colours) return refuse(error, "palette index out of range");
            machine::writePixel(image.format, row, x + i, pixel);
        }
        x += count;
        return true;
    };
    for (;;) {
        if (stream.size() - at < 2) return refuse(error, "run-length data cut short");
        const int count = stream[at];
        const uint8_t value = stream[at + 1];
        at += 2;
        if (count > 0) {
            // A run; at 4 bits its pixels alternate between the value's two halves.
            const auto index = [&](int i) -> uint32_t {
                return fourBit ? (i & 1 ? value & 0xF : value >> 4) : value;
            };
            if (!put(count, index)) return false;
            continue;
        }
        switch (value) {
        case kEndOfLine:
            if (line >= lines) return refuse(error, "line past the picture");
            x = 0;
            ++line;
            break;
        case kEndOfBitmap:
            return true;
        case kDelta: {
            if (stream.size() - at < 2) return refuse(error, "run-length data cut short");
            const int right = stream[at], up = stream[at + 1];
            at += 2;
            if (right > stored - x || up > lines - line)
                return refuse(error, "delta past the picture");
            x += right;
            line += up;
            break;
        }
        default: {
            // value pixels stored as they are, padded to a whole 16-bit word.
            const size_t bytes = fourBit ? (size_t(value) + 1) / 2 : value;
            if (stream.size() - at < bytes + (bytes & 1))
                return refuse(error, "run-length data cut short");
            const uint8_t* literal = stream.data() + at;
            const auto index = [&](int i) -> uint32_t {
                return fourBit ? (i & 1 ? literal[i / 2] & 0xF : literal[i / 2] >> 4) : literal[i];
            };
            if (!put(value, index)) return false;
            at += bytes + (bytes & 1);
            break;
        }
        }
    }
}

} // namespace standin::gdi
