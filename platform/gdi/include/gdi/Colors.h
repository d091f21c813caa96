#pragma once
// Colour conversion for every pixel the stand-in's GDI writes or reads: one rule per depth.
#include <machine/PixelFormat.h>
#include <windef.h>

#include <array>
#include <cstdint>
#include <span>

namespace standin::gdi {

// COLORREF (0x00BBGGRR) and machine colours (0x00RRGGBB) are each other's byte swap.
constexpr uint32_t rgbOfColorref(COLORREF c) {
    return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorrefOfRgb(uint32_t rgb) {
    return rgbOfColorref(rgb);
}

// The 256 colours of the system palette, no two alike: 20 static colours at 0-9 and 246-255,
// then a 6 x 6 x 6 colour cube without its corners (static colours) and a ramp of 28 greys.
const std::array<uint32_t, 256>& systemPalette();

// The colours an index format uses when nothing else gives them: black and white at 1 bit,
// the 16 static colours at 4 bits, the system palette at 8 bits.
std::span<const uint32_t> defaultPalette(int bitsPerPixel);

// The index of the colour nearest to rgb: least squared distance over red, green and blue, the
// lowest index among equals. -1 for an empty palette.
int nearestIndex(std::span<const uint32_t> palette, uint32_t rgb);

// The raw pixel value that stands for rgb. Index formats take the nearest colour of palette
// (of the default palette when palette is empty; only the first 2^bits colours count); direct
// formats keep the top bits of each channel.
uint32_t pixelOfRgb(const machine::PixelFormat& format, std::span<const uint32_t> palette,
                    uint32_t rgb);
// The colour of a raw pixel value; an index without a colour gives black.
uint32_t rgbOfPixel(const machine::PixelFormat& format, std::span<const uint32_t> palette,
                    uint32_t raw);

} // namespace standin::gdi
