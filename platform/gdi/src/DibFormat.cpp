/*
 * Picks the pixel format for a bitmap header: BI_RGB depths map to fixed formats, and BI_BITFIELDS
 * builds one from masks that pass the checks.
 */
#include "DibFormat.h"

#include <wingdi.h>

namespace standin::gdi {
namespace {

bool oneRun(uint32_t mask) {
    // Needed for the loop below, which would never end on zero.
    if (mask == 0) return false;
    while (!(mask & 1)) mask >>= 1;
    // Adding 1 to an unbroken run clears it: 0x3F & 0x40 is 0, but 0x5 & 0x6 leaves 4.
    return (mask & (mask + 1)) == 0;
}

} // namespace

std::optional<machine::PixelFormat> dibFormat(int bitCount, uint32_t compression,
                                              const uint32_t* masks) {
    if (compression == BI_RGB) {
        switch (bitCount) {
        case 1:
        case 4:
        case 8:
            return machine::PixelFormat::indexed(bitCount);
        case 16:
            return machine::PixelFormat::rgb555();
        case 24:
            return machine::PixelFormat::bgr24();
        case 32:
            return machine::PixelFormat::xrgb32();
        default:
            return std::nullopt;
        }
    }
    if (compression != BI_BITFIELDS || (bitCount != 16 && bitCount != 32)) return std::nullopt;
    // Read only here, so masks may be null for BI_RGB.
    const uint32_t r = masks[0], g = masks[1], b = masks[2];
    const uint32_t inside = bitCount == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    if (!oneRun(r) || !oneRun(g) || !oneRun(b)) return std::nullopt;
    if ((r & g) || (r & b) || (g & b) || ((r | g | b) & ~inside)) return std::nullopt;
    return machine::PixelFormat{bitCount, r, g, b, 0};
}

} // namespace standin::gdi
