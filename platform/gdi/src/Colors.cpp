/*
 * Supplies palettes and converts colours to raw pixel values and back. Direct-colour formats go
 * straight to the machine's conversions. Palettised ones search or index the caller's palette or,
 * if that is empty, the default one for the depth.
 */
#include <gdi/Colors.h>

#include <machine/Machine.h>

#include <algorithm>

namespace standin::gdi {
namespace {

// The dark colours and the light ones of the system palette's static colours.
std::array<uint32_t, 16> makeSixteenColours() {
    const auto& system = systemPalette();
    std::array<uint32_t, 16> p{};
    // The last round, i = 7, copies system entry 7 to p[7] and entry 255 to p[15].
    for (int i = 0; i < 8; ++i) {
        p[i] = system[i];
        p[8 + i] = system[248 + i];
    }
    return p;
}

} // namespace

const std::array<uint32_t, 256>& systemPalette() {
    return machine::Machine::current().display().systemPalette();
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
    return machine::nearestIndex(palette.data(), int(palette.size()), rgb);
}

uint32_t pixelOfRgb(const machine::PixelFormat& format, std::span<const uint32_t> palette,
                    uint32_t rgb) {
    if (!format.palettised()) return machine::rgbToRaw(format, rgb);
    if (palette.empty()) palette = defaultPalette(format.bitsPerPixel);
    // Entries that a pixel of this depth cannot address are left out of the search: at 4 bits only
    // the first 16 compete.
    const size_t usable = size_t(1) << format.bitsPerPixel;
    const int index = nearestIndex(palette.first(std::min(palette.size(), usable)), rgb);
    return index < 0 ? 0 : uint32_t(index);
}

uint32_t rgbOfPixel(const machine::PixelFormat& format, std::span<const uint32_t> palette,
                    uint32_t raw) {
    if (!format.palettised()) return machine::rawToRgb(format, raw);
    if (palette.empty()) palette = defaultPalette(format.bitsPerPixel);
    // An index past the end of the palette reads as black.
    return raw < palette.size() ? palette[raw] : 0;
}

} // namespace standin::gdi
