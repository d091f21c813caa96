#pragma once
// The ".kd" file the default cube gives: a table shared by the builder's tests and the
// program's end-to-end run.
#include <cstdint>

// cube.kd of the default cube: four records of 64 bytes.
inline constexpr uint8_t kCubeKd[256] = {
    // key 0, point (-100, 100, -100), axis x, cell (-110, -110, -110) to (110, 110, 110)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         //
    0, 0, 0xC8, 0xC2, 0, 0, 0xC8, 0x42, 0, 0, 0xC8, 0xC2, 0, 0, 0, 0,       //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xDC, 0xC2, 0, 0, 0xDC, 0xC2,             //
    0, 0, 0xDC, 0xC2, 0, 0, 0xDC, 0x42, 0, 0, 0xDC, 0x42, 0, 0, 0xDC, 0x42, //
    // key 2, point (100, 100, 100), axis y, cell (-100, -110, -110) to (110, 110, 110)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         //
    0, 0, 0xC8, 0x42, 0, 0, 0xC8, 0x42, 0, 0, 0xC8, 0x42, 0, 0, 0, 0,       //
    2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0xC8, 0xC2, 0, 0, 0xDC, 0xC2,             //
    0, 0, 0xDC, 0xC2, 0, 0, 0xDC, 0x42, 0, 0, 0xDC, 0x42, 0, 0, 0xDC, 0x42, //
    // key 4, point (100, -100, 100), axis z, cell (-100, -110, -110) to (110, 100, 110)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         //
    0, 0, 0xC8, 0x42, 0, 0, 0xC8, 0xC2, 0, 0, 0xC8, 0x42, 0, 0, 0, 0,       //
    3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0xC8, 0xC2, 0, 0, 0xDC, 0xC2,             //
    0, 0, 0xDC, 0xC2, 0, 0, 0xDC, 0x42, 0, 0, 0xC8, 0x42, 0, 0, 0xDC, 0x42, //
    // key 7, point (100, -100, -100), axis x (a leaf), cell (-100, -110, -110) to (110, 100, 100)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         //
    0, 0, 0xC8, 0x42, 0, 0, 0xC8, 0xC2, 0, 0, 0xC8, 0xC2, 0, 0, 0, 0,       //
    1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0xC8, 0xC2, 0, 0, 0xDC, 0xC2,             //
    0, 0, 0xDC, 0xC2, 0, 0, 0xDC, 0x42, 0, 0, 0xC8, 0x42, 0, 0, 0xC8, 0x42, //
};
