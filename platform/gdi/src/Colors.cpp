#include "standin/Colors.h"

#include <algorithm>

namespace standin {
namespace {

// Dark and light primaries, greys and two tints: the colours every palette keeps.
constexpr uint32_t kStaticLow[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                     0x800080, 0x008080, 0xC0C0C0, 0xC8DCC8, 0xA8C8F0};
constexpr uint32_t kStaticHigh[10] = {0xFFF8F0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                      0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

std::array<uint32_t, 256> makeSystemPalette() {
    std::array<uint32_t, 256> p{};
    for (int i = 0; i < 10; ++i) {
        p[i] = kStaticLow[i];
        p[246 + i] = kStaticHigh[i];
    }
    // The cube's corners are static colours already: no colour appears twice.
    int next = 10;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                const bool corner = (r % 5 == 0) && (g % 5 == 0) && (b % 5 == 0);
                if (!corner) p[next++] = uint32_t(r * 51) << 16 | g * 51 << 8 | b * 51;
            }
    for (int k = 1; next < 246; ++k) {
        const uint32_t v = uint32_t((255 * k + 14) / 29);
        p[next++] = v << 16 | v << 8 | v;
    }
    return p;
}

std::array<uint32_t, 16> makeSixteenColours() {
    std::array<uint32_t, 16> p{};
    for (int i = 0; i < 8; ++i) {
        p[i] = kStaticLow[i];
        p[8 + i] = kStaticHigh[2 + i];
    }
    return p;
}

} // namespace

const std::array<uint32_t, 256>& systemPalette() {
    static const std::array<uint32_t, 256> palette = makeSystemPalette();
    return palette;
}

std::span<const uint32_t> defaultPalette(int bitsPerPixel) {
    static const std::array<uint32_t, 2> mono = {0x000000, 0xFFFFFF};
    static const std::array<uint32_t, 16> sixteen = makeSixteenColours();
    switch (bitsPerPixel) {
    case 1:
        return mono;
    case 4:
        return sixteen;
    default:
        return systemPalette();
    }
}

int nearestIndex(std::span<const uint32_t> palette, uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    int best = -1;
    int bestDistance = 0;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = int(palette[i] >> 16 & 0xFF) - r;
        const int dg = int(palette[i] >> 8 & 0xFF) - g;
        const int db = int(palette[i] & 0xFF) - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return best;
}

uint32_t pixelOfRgb(const machine::PixelFormat& format, std::span<const uint32_t> palette,
                    uint32_t rgb) {
    if (!format.palettised()) return machine::rgbToRaw(format, rgb);
    if (palette.empty()) palette = defaultPalette(format.bitsPerPixel);
    const size_t usable = size_t(1) << format.bitsPerPixel;
    const int index = nearestIndex(palette.first(std::min(palette.size(), usable)), rgb);
    return index < 0 ? 0 : uint32_t(index);
}

uint32_t rgbOfPixel(const machine::PixelFormat& format, std::span<const uint32_t> palette,
                    uint32_t raw) {
    if (!format.palettised()) return machine::rawToRgb(format, raw);
    if (palette.empty()) palette = defaultPalette(format.bitsPerPixel);
    return raw < palette.size() ? palette[raw] : 0;
}

} // namespace standin
