#pragma once
// PCX files written by the tests, and the BMP rows a correct reader makes of them.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct PcxPicture {
    int planes = 1, bits = 8, version = 5;
    int xmin = 0, ymin = 0, width = 1, height = 1;
    int bytesPerLine = 0; // 0: the fewest that hold a row, rounded up to even
    // A palette index (16 and 256 colours) or 0xRRGGBB (24 bits).
    std::function<uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
    std::array<uint8_t, 48> headerPalette{};
    bool endPalette = true; // 256 colours: marker 12 and 768 bytes after the scan lines
    std::array<uint8_t, 768> palette{};
    bool runsAcrossLines = false; // let runs continue from one line into the next

    int lineBytes() const;
};

Bytes encodePcx(const PcxPicture& picture);

// The rows of the BMP image, top row first, without padding.
std::vector<Bytes> expectedRows(const PcxPicture& picture);
