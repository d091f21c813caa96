// Writes the viewer's texture "wall.bmp": a brick wall of 128 x 128 pixels, 8 bits per pixel
// with a colour table. Run by the build: make_wall_bmp <file>.
#include <gdi/BmpCodec.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 128;
constexpr int kBrickWidth = 32;
constexpr int kBrickHeight = 16;
constexpr int kMortar = 2;

// Index 0 is the mortar; the bricks take shades 1 to 8, a little darker at their lower edge.
const std::vector<uint32_t> kColours = {0x00B4AFA5, 0x008E3B2A, 0x00983F2C, 0x00A2452F,
                                        0x00873626, 0x00943A28, 0x007E3122, 0x00A84B33,
                                        0x00732C1F};

// A small hash, so that neighbouring bricks and pixels differ without a random source.
uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

uint8_t IndexAt(int x, int y) {
    const int row = y / kBrickHeight;
    const int shifted = x + (row % 2) * (kBrickWidth / 2);
    const int column = shifted / kBrickWidth;
    const int inX = shifted % kBrickWidth;
    const int inY = y % kBrickHeight;
    if (inX < kMortar || inY < kMortar) return 0;
    const int shade = int(Mix(uint32_t(row), uint32_t(column % (kSide / kBrickWidth))) % 4);
    const bool speck = Mix(uint32_t(x), uint32_t(y)) % 11 == 0;
    const bool lowerEdge = inY >= kBrickHeight - 2;
    return uint8_t(1 + shade + (speck || lowerEdge ? 4 : 0));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_wall_bmp <file>\n");
        return 2;
    }
    std::vector<uint8_t> indices(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) indices[size_t(y) * kSide + size_t(x)] = IndexAt(x, y);
    const standin::machine::PixelBuffer pixels{indices.data(), kSide, kSide, kSide,
                                      standin::machine::PixelFormat::indexed(8)};
    std::vector<uint8_t> file;
    std::string error;
    if (!standin::gdi::encodeBmp(pixels, kColours, 8, file, error)) {
        std::fprintf(stderr, "make_wall_bmp: %s\n", error.c_str());
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "make_wall_bmp: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
