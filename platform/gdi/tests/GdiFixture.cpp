/*
 * Provides the two pixel targets the drawing tests use. DibCanvas owns a memory context with a DIB
 * section selected into it, so tests can draw through GDI and read the stored values directly.
 * GuardedPixels owns plain memory with marker bytes at both ends, for contexts that draw into a
 * caller's buffer.
 */
#include "GdiFixture.h"

#include <algorithm>
#include <cstring>

namespace gditest {

DibCanvas::DibCanvas(int w, int h, const standin::machine::PixelFormat& f,
                     const std::vector<uint32_t>& colors)
    : width(w), height(h), format(f) {
    // Room for the header and at most 256 colours. Masks and colour table start at the same place,
    // so a format may use only one of them.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * 256, 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, with row 0 first in memory.
    bi->bmiHeader.biHeight = -h;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = WORD(f.bitsPerPixel);
    // Without masks a 16-bit DIB is read as 555, so 565 has to state its own.
    const bool fields = f.bitsPerPixel == 16 || f.bitsPerPixel == 32;
    bi->bmiHeader.biCompression = fields ? BI_BITFIELDS : BI_RGB;
    auto* after = info.data() + sizeof(BITMAPINFOHEADER);
    if (fields) {
        const uint32_t masks[3] = {f.redMask, f.greenMask, f.blueMask};
        std::memcpy(after, masks, sizeof masks);
    }
    bi->bmiHeader.biClrUsed = DWORD(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) {
        const RGBQUAD q{BYTE(colors[i]), BYTE(colors[i] >> 8), BYTE(colors[i] >> 16), 0};
        std::memcpy(after + 4 * i, &q, 4);
    }
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rows are padded to multiples of 4 bytes: 7 pixels at 24 bits take 21 bytes, rounded to 24.
    pitch = int((f.rowBytes(w) + 3) & ~3);
    previous = SelectObject(dc, bitmap);
}

DibCanvas::~DibCanvas() {
    // A selected bitmap cannot be deleted, so the previous one goes back first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

uint32_t DibCanvas::raw(int x, int y) const {
    return standin::machine::readPixel(format, row(y), x);
}

void DibCanvas::clear(COLORREF color) {
    const RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

std::string DibCanvas::picture(COLORREF background) const {
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) out += GetPixel(dc, x, y) == background ? '.' : '#';
        out += '\n';
    }
    return out;
}

GuardedPixels::GuardedPixels(int w, int h, const standin::machine::PixelFormat& f)
    : width(w), height(h), pitch(int((f.rowBytes(w) + 3) & ~3)), format(f),
      memory(kGuard * 2 + size_t(pitch) * size_t(h), kGuardByte) {
    // Everything starts as guard bytes; zeroing the middle leaves kGuard of them at each end. The
    // memory is sized from pitch, so pitch must be initialised before it.
    std::fill(memory.begin() + kGuard, memory.end() - kGuard, 0);
}

bool GuardedPixels::guardsIntact() const {
    for (size_t i = 0; i < kGuard; ++i)
        if (memory[i] != kGuardByte || memory[memory.size() - 1 - i] != kGuardByte) return false;
    return true;
}

} // namespace gditest
