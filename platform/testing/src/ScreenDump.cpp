/*
 * Reads and writes uncompressed 24-bit BMP pictures and compares colours within a tolerance. Both
 * directions handle the whole file as one string and share the same row padding rule. In memory a
 * pixel is 0xRRGGBB and the top row comes first, whatever the order in the file.
 */
#include <testing/ScreenDump.h>

#include <testing/RunProgram.h>

#include <cstdlib>
#include <cstring>

namespace {

// The casts through uint8_t keep a byte of 0x80 or more from sign-extending over the higher bytes.
// The caller makes sure that at + 3 is inside b.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char(value >> (8 * i)));
}

constexpr size_t kHeaderBytes = 54; // the 14-byte file header and the 40-byte information header

// BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes, and (15 + 3) & ~3 gives
// 16.
size_t rowBytes(int width) {
    return (size_t(width) * 3 + 3) & ~size_t(3);
}

} // namespace

ScreenDump readScreenDump(const std::string& path) {
    const std::string b = readWholeFile(path);
    ScreenDump dump;
    if (b.size() < kHeaderBytes || b[0] != 'B' || b[1] != 'M' ||
        (uint8_t(b[28]) | uint8_t(b[29]) << 8) != 24)
        return dump;
    const size_t offset = le32(b, 10);
    const int width = int32_t(le32(b, 18));
    const int height = int32_t(le32(b, 22));
    const int rows = std::abs(height);
    const size_t pitch = rowBytes(width);
    if (width <= 0 || b.size() < offset + pitch * size_t(rows)) return dump;
    dump.width = width;
    dump.height = rows;
    dump.pixels.resize(size_t(width) * size_t(rows));
    for (int y = 0; y < rows; ++y) {
        // A positive height means that the file holds the bottom row first: with 4 rows, y = 0
        // reads file row 3. A negative height means top row first.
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

void writeScreenDump(const std::string& path, const ScreenDump& dump) {
    const size_t row = rowBytes(dump.width);
    std::string out = "BM";
    put(out, uint32_t(kHeaderBytes + row * size_t(dump.height)), 4);
    put(out, 0, 4);
    put(out, kHeaderBytes, 4);
    put(out, 40, 4);
    put(out, uint32_t(dump.width), 4);
    put(out, uint32_t(dump.height), 4);
    put(out, 1, 2);
    put(out, 24, 2);
    for (int i = 0; i < 6; ++i) put(out, 0, 4);
    // Bottom row first, to agree with the positive height in the header.
    for (int y = dump.height - 1; y >= 0; --y) {
        for (int x = 0; x < dump.width; ++x) put(out, dump.at(x, y), 3);
        out.append(row - size_t(dump.width) * 3, '\0');
    }
    writeWholeFile(path, out);
}

// Each channel is compared on its own: with tolerance 8, 0x102030 matches 0x182030 but not
// 0x192030.
bool nearColour(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = int(a >> shift & 0xFF), cb = int(b >> shift & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}
