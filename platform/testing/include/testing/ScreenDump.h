#pragma once
// 24-bit BMP pictures: the files that the script's dump steps write, read back for checks, and
// the golden images of the drawing tests.
#include <cstdint>
#include <string>
#include <vector>

struct ScreenDump {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, top row first

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// An empty dump when the file is missing or not a 24-bit BMP.
ScreenDump readScreenDump(const std::string& path);
// A bottom-up 24-bit BMP file of dump.
void writeScreenDump(const std::string& path, const ScreenDump& dump);

// Each channel within tolerance (a 5-6-5 display rounds away the low bits).
bool nearColour(uint32_t a, uint32_t b, int tolerance = 8);
