#pragma once
// Device contexts on small bitmaps of a chosen format, for reading back what the GDI draws.
#include <machine/Machine.h>
#include <machine/PixelFormat.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gditest {

// A memory context with a top-down DIB section selected.
struct DibCanvas {
    DibCanvas(int width, int height, const standin::machine::PixelFormat& format,
              const std::vector<uint32_t>& colors = {});
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    uint32_t raw(int x, int y) const;
    uint8_t* row(int y) const { return static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch); }
    void clear(COLORREF color);
    // One character per pixel: ink where the pixel is not the given background.
    std::string picture(COLORREF background) const;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void* bits = nullptr;
    int width;
    int height;
    int pitch;
    standin::machine::PixelFormat format;
};

// Pixel memory with guard bytes on both sides, as another layer hands it to the GDI.
struct GuardedPixels {
    GuardedPixels(int width, int height, const standin::machine::PixelFormat& format);
    standin::machine::PixelBuffer buffer() { return {memory.data() + kGuard, width, height, pitch, format}; }
    bool guardsIntact() const;

    static constexpr size_t kGuard = 64;
    static constexpr uint8_t kGuardByte = 0xA5;
    int width;
    int height;
    int pitch;
    standin::machine::PixelFormat format;
    std::vector<uint8_t> memory;
};

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { standin::machine::Machine::resetForTest(); }
};

} // namespace gditest
