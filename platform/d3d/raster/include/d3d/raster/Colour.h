#pragma once
#include <cstdint>

namespace standin::d3d::raster {

// A colour with channels in 0..1 (lighting may go beyond before it is clamped).
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Colour operator+(Colour x, Colour y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Colour operator*(Colour x, Colour y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
inline Colour operator*(Colour x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}

// 0xAARRGGBB to channels in 0..1, and back: clamped, rounded to the nearest step.
Colour colourFromArgb(uint32_t argb);
uint32_t colourToArgb(Colour c);
// One channel in 0..1 (anything else, NaN included, clamped) to 0..255.
uint32_t channelToByte(float c);

} // namespace standin::d3d::raster
