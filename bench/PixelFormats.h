#pragma once
// The pixel format record of a depth as the display makes it (8 bits: palette indices, 16 bits:
// 5-6-5), for surfaces the benchmarks make at a depth of their own.
#include <ddraw.h>

inline DDPIXELFORMAT formatOf(int bits) {
    DDPIXELFORMAT f{};
    f.dwSize = DDPIXELFORMAT_SIZE;
    f.dwFlags = DDPF_RGB | (bits == 8 ? DDPF_PALETTEINDEXED8 : 0);
    f.dwRGBBitCount = DWORD(bits);
    if (bits == 16) {
        f.dwRBitMask = 0xF800;
        f.dwGBitMask = 0x07E0;
        f.dwBBitMask = 0x001F;
    } else if (bits > 16) {
        f.dwRBitMask = 0xFF0000;
        f.dwGBitMask = 0x00FF00;
        f.dwBBitMask = 0x0000FF;
    }
    return f;
}
