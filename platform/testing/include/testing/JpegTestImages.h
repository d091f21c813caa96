#pragma once
// Small JPEG files made by the tests themselves, with libjpeg's encoder.
#include <cstdint>
#include <functional>
#include <vector>

struct JpegTestImage {
    int width = 16;
    int height = 16;
    bool progressive = false;
    bool grayscale = false;
    bool cmyk = false;
    int quality = 100;
    // Progressive scans of a grey picture, 1 to 127: the DC coefficients, then the AC
    // coefficients one by one less their lowest bit, then that bit of each; 0: the usual ones.
    int greyScans = 0;
    // 0x00RRGGBB of pixel (x, y).
    std::function<uint32_t(int, int)> colour = [](int, int) { return 0x336699u; };
};

std::vector<uint8_t> encodeJpeg(const JpegTestImage& image);
