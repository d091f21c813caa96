/*
 * Decodes an uncompressed 24-bit BMP into top-down 0x00RRGGBB pixels and compares colours with a
 * tolerance. A file that is missing, too short or of another depth yields a default ScreenDump.
 */
#include "ScreenDump.h"

#include "RunProgram.h"

#include <cstdlib>
#include <cstring>

namespace {

uint32_t le32(const std::string& b, size_t at) {
    // The uint8_t casts stop bytes from 0x80 up from sign-extending into the higher bits.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

} // namespace

ScreenDump readScreenDump(const std::string& path) {
    const std::string b = readWholeFile(path);
    ScreenDump dump;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (uint8_t(b[28]) | uint8_t(b[29]) << 8) != 24)
        return dump;
    const size_t offset = le32(b, 10);
    const int width = int32_t(le32(b, 18));
    const int height = int32_t(le32(b, 22));
    const int rows = std::abs(height);
    // Rows are padded to four bytes: a width of 3 takes 9 bytes and a pitch of 12.
    const size_t pitch = (size_t(width) * 3 + 3) & ~size_t(3);
    if (width <= 0 || b.size() < offset + pitch * size_t(rows)) return dump;
    dump.width = width;
    dump.height = rows;
    dump.pixels.resize(size_t(width) * size_t(rows));
    for (int y = 0; y < rows; ++y) {
        // A positive height means the bottom row is stored first: with 480 rows, y = 0 reads
        // stored row 479.
        const size_t row = offset + pitch * size_t(height > 0 ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const size_t p = row + size_t(x) * 3;
            dump.pixels[size_t(y) * size_t(width) + size_t(x)] = uint32_t(uint8_t(b[p + 2])) << 16 |
                                                                 uint32_t(uint8_t(b[p + 1])) << 8 |
                                                                 uint8_t(b[p]);
        }
    }
    return dump;
}

bool nearColour(uint32_t a, uint32_t b, int tolerance) {
    // Blue, green and red are each compared alone; a difference equal to the tolerance still
    // passes.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = int(a >> shift & 0xFF), cb = int(b >> shift & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}
