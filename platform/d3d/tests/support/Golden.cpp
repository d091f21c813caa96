/*
 * Encodes a canvas as a BMP, or compares it with one on disk. encode writes through put, and
 * matchesGolden reads back through get after checking the header fields that fix the layout. Both
 * rely on rowBytes and headerBytes, so a change of layout has to reach both directions.
 */
#include "Golden.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Just enough of the BMP format for 24-bit bottom-up images: the 14-byte file header, the
// 40-byte information header, rows padded to 4 bytes, blue first.
constexpr int headerBytes = 54;

// Lowest byte first: 0x112233 in 3 bytes goes out as 33 22 11, which is the blue, green, red order
// of a pixel.
void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Does not check bounds; the caller must have verified the size.
uint32_t get(const std::vector<uint8_t>& in, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(in[at + i]) << (8 * i);
    return v;
}

// Five pixels take 15 bytes, rounded up to 16.
int rowBytes(int width) {
    return (width * 3 + 3) / 4 * 4;
}

std::vector<uint8_t> encode(const Canvas& c) {
    const int row = rowBytes(c.width());
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put(out, headerBytes + row * c.height(), 4);
    put(out, 0, 4);
    put(out, headerBytes, 4);
    put(out, 40, 4);
    put(out, c.width(), 4);
    // A positive height marks the image as bottom-up, so the loop below starts at the last row.
    put(out, c.height(), 4);
    put(out, 1, 2);
    put(out, 24, 2);
    // Compression, image size, two resolutions and two colour counts; these 24 bytes complete the
    // 54.
    for (int i = 0; i < 6; ++i) put(out, 0, 4);
    for (int y = c.height() - 1; y >= 0; --y) {
        for (int x = 0; x < c.width(); ++x) put(out, c.rgb(x, y), 3);
        for (int pad = c.width() * 3; pad < row; ++pad) out.push_back(0);
    }
    return out;
}

} // namespace

::testing::AssertionResult matchesGolden(const Canvas& canvas, const std::string& name) {
    const std::string path = std::string(GOLDEN_DIR) + "/" + name + ".bmp";
    const char* update = std::getenv("STANDIN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        const std::vector<uint8_t> bytes = encode(canvas);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector. The size test below comes first, so such
    // a file fails before any byte is read.
    const std::vector<uint8_t> in{std::istreambuf_iterator<char>(file), {}};
    const int row = rowBytes(canvas.width());
    if (in.size() != size_t(headerBytes + row * canvas.height()) || in[0] != 'B' ||
        get(in, 10, 4) != headerBytes || get(in, 18, 4) != uint32_t(canvas.width()) ||
        get(in, 22, 4) != uint32_t(canvas.height()) || get(in, 28, 2) != 24)
        return ::testing::AssertionFailure() << path << " is missing or not a " << canvas.width()
                                             << "x" << canvas.height() << " 24-bit BMP";
    int wrong = 0;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // The top canvas row is the last in the file.
            const size_t at = headerBytes + size_t(canvas.height() - 1 - y) * row + x * 3;
            const uint32_t want = get(in, at, 3), got = canvas.rgb(x, y);
            // All differences are counted, but the message lists the first five.
            if (want != got && wrong++ < 5)
                result << "(" << x << ", " << y << ") is " << std::hex << got << " not " << want
                       << std::dec << "; ";
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return result << wrong << " pixels differ from " << path;
}
