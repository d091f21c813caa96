/*
 * A compile-time table that the main form walks by index, front to back, once per test.
 */
#pragma once
// The twelve display modes the benchmark measures, resolution first, then depth.
#include <array>
#include <cstdint>

struct TDisplayMode {
    int32_t Width;
    int32_t Height;
    int32_t BitsPerPixel;
    const char* Name;
};

// Depth varies fastest: index 9 is 2 * 4 + 1, 1024x768x16. Removing an entry without lowering 12
// leaves a zeroed mode.
inline constexpr std::array<TDisplayMode, 12> DisplayModes = {{
    {640, 480, 8, "640x480x8"},
    {640, 480, 16, "640x480x16"},
    {640, 480, 24, "640x480x24"},
    {640, 480, 32, "640x480x32"},
    {800, 600, 8, "800x600x8"},
    {800, 600, 16, "800x600x16"},
    {800, 600, 24, "800x600x24"},
    {800, 600, 32, "800x600x32"},
    {1024, 768, 8, "1024x768x8"},
    {1024, 768, 16, "1024x768x16"},
    {1024, 768, 24, "1024x768x24"},
    {1024, 768, 32, "1024x768x32"},
}};
