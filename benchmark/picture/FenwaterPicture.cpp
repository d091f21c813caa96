#include "FenwaterPicture.h"

#include <algorithm>

namespace fenwater {
namespace {

struct Rgb {
    int r, g, b;
};

// A small hash, so that neighbouring pixels differ without a random source.
uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

// A triangle wave of the given period and height, from 0 up to height and back.
int Triangle(int x, int period, int height) {
    const int phase = ((x % period) + period) % period;
    const int half = period / 2;
    return (phase < half ? phase : period - phase) * height / half;
}

Rgb Landscape(int x, int y) {
    // Ridges of two ranges, the far one paler; the horizon at a third of the height.
    const int farRidge = 150 - Triangle(x + 37, 220, 70) - Triangle(x, 90, 18);
    const int nearRidge = 210 - Triangle(x + 110, 300, 60) - Triangle(x + 13, 70, 14);
    const int waterLine = 300;
    const int grain = int(Mix(uint32_t(x), uint32_t(y)) % 16) - 8;
    if (y < farRidge) {
        // Sky: dark in the top-left corner, lighter towards the right and the horizon.
        return {20 + x / 8 + y / 4, 30 + x / 7 + y / 3, 60 + x / 5 + y / 3};
    }
    if (y < nearRidge) return {90 + grain, 100 + grain, 130 + grain};
    if (y < waterLine) {
        // Fen meadow: green with darker stripes of reed.
        const bool reed = (x + y / 3) % 23 < 4;
        return {reed ? 50 : 80 + grain, reed ? 90 : 140 + grain, reed ? 40 : 60 + grain};
    }
    // Water: the sky's colours in bands, rippled.
    const int ripple = Triangle(x + (y * 7) % 41, 41, 20);
    return {30 + ripple + (y - waterLine) / 6, 60 + ripple + (y - waterLine) / 5, 110 + ripple};
}

// The edges carry structure of their own, so that the seams of tiled copies show: dashes of
// a different colour pair on each edge, 8 pixels deep.
bool EdgeDash(int x, int y, Rgb& colour) {
    constexpr int kDepth = 8;
    const bool dash = ((x + y) / 16) % 2 == 0;
    if (x < kDepth) colour = dash ? Rgb{0, 200, 220} : Rgb{0, 60, 80};
    else if (x >= kWidth - kDepth) colour = dash ? Rgb{240, 140, 0} : Rgb{90, 40, 0};
    else if (y >= kHeight - kDepth) colour = dash ? Rgb{220, 0, 200} : Rgb{70, 0, 60};
    else if (y < kDepth && x >= kDarkCornerWidth) colour = dash ? Rgb{230, 230, 230} : Rgb{40, 40, 40};
    else return false;
    return true;
}

uint8_t Channel(int v) {
    return uint8_t(std::clamp(v, 0, 255));
}

} // namespace

std::vector<uint8_t> Pixels() {
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = Landscape(x, y);
            EdgeDash(x, y, c);
            if (x < kDarkCornerWidth && y < kDarkCornerHeight)
                c = {std::min(c.r, 24), std::min(c.g, 24), std::min(c.b, 40)};
            for (const Patch& p : kPatches)
                if (x >= p.left && x < p.left + p.side && y >= p.top && y < p.top + p.side)
                    c = {int(p.colour >> 16) & 0xFF, int(p.colour >> 8) & 0xFF, int(p.colour) & 0xFF};
            uint8_t* out = &pixels[(size_t(y) * kWidth + size_t(x)) * 3];
            out[0] = Channel(c.r);
            out[1] = Channel(c.g);
            out[2] = Channel(c.b);
        }
    }
    return pixels;
}

} // namespace fenwater
