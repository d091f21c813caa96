#pragma once
// The system's cursors: 32 x 32 monochrome images with a hot spot.
#include <machine/Input.h>
#include <windef.h>

#include <cstdint>

namespace standin::user32 {

struct CursorImage {
    int resource; // the IDC_ number
    machine::CursorShape shape;
    int hotX;
    int hotY;
    // Rows of 4 bytes, most significant bit first. AND 1 keeps the screen pixel; then XOR 1
    // inverts it (AND 0, XOR 0: black; AND 0, XOR 1: white).
    uint8_t andMask[128];
    uint8_t xorMask[128];
};

const CursorImage* cursorImage(HCURSOR cursor);

} // namespace standin::user32
