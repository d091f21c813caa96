/*
 * Converts colours between packed 0xAARRGGBB words and floats whose channels run from 0 to 1.
 */
#include <d3d/raster/Colour.h>

namespace standin::d3d::raster {

Colour colourFromArgb(uint32_t argb) {
    constexpr float scale = 1.0f / 255;
    return {float((argb >> 16) & 0xFF) * scale, float((argb >> 8) & 0xFF) * scale,
            float(argb & 0xFF) * scale, float(argb >> 24) * scale};
}

uint32_t channelToByte(float c) {
    // The negated tests send NaN to 0; in between, adding 0.5 rounds, so 0.5 gives 128.
    if (!(c > 0)) return 0;
    if (!(c < 1)) return 255;
    return uint32_t(c * 255 + 0.5f);
}

uint32_t colourToArgb(Colour c) {
    return channelToByte(c.a) << 24 | channelToByte(c.r) << 16 | channelToByte(c.g) << 8 |
           channelToByte(c.b);
}

} // namespace standin::d3d::raster
