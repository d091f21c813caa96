#pragma once
// The start picture "Fenwater.jpg": a 640 x 480 landscape drawn here, with flat colour patches
// at known places (where tests and people look for it) and a dark top-left corner under the
// white test label.
#include <array>
#include <cstdint>
#include <vector>

namespace fenwater {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// A flat square of one colour ($00RRGGBB), on whole 16-pixel blocks so that compression keeps
// its inside flat. All lie within the part of the picture that a 1024 x 768 screen shows of
// every tile.
struct Patch {
    int left;
    int top;
    int side;
    uint32_t colour;
};
inline constexpr std::array<Patch, 4> kPatches = {{
    {112, 128, 48, 0xFF0000},
    {176, 128, 48, 0x00FF00},
    {240, 128, 48, 0x0000FF},
    {304, 128, 48, 0xFFFF00},
}};

// The corner the label is written on, on whole 16-pixel blocks, stays this dark in every channel.
inline constexpr int kDarkCornerWidth = 208;
inline constexpr int kDarkCornerHeight = 32;
inline constexpr uint8_t kDarkCornerMax = 0x40;

// The picture's pixels, rows from the top, three bytes a pixel (red, green, blue).
std::vector<uint8_t> Pixels();

} // namespace fenwater
