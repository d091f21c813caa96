#pragma once
// A fresh machine per test, DirectDraw objects at a chosen cooperative level, surface
// descriptions, and reading and writing surface pixels behind the interfaces' backs.
#include <ddraw.h>
#include <machine/Machine.h>
#include <ddraw/DirectDraw.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ddtest {

// The pixel format record of a depth as the display makes it (8 bits: palette indices).
DDPIXELFORMAT formatOf(int bits);
// An offscreen description; bits 0 takes the display's format.
DDSURFACEDESC plain(int width, int height, DWORD caps = DDSCAPS_OFFSCREENPLAIN, int bits = 0);
DDSURFACEDESC2 plain2(int width, int height, DWORD caps = DDSCAPS_OFFSCREENPLAIN, int bits = 0);
DDSURFACEDESC primary(DWORD caps = DDSCAPS_PRIMARYSURFACE, DWORD backBuffers = 0);
DDSURFACEDESC2 primary2(DWORD caps = DDSCAPS_PRIMARYSURFACE, DWORD backBuffers = 0);

// References of an object, read by adding one and giving it back.
ULONG referencesOf(IUnknown* object);

standin::ddraw::SurfaceInfo infoOf(IUnknown* surface);
uint32_t pixelAt(IUnknown* surface, int x, int y);
void setPixel(IUnknown* surface, int x, int y, uint32_t raw);
// Every pixel of the surface set to a random raw value.
void scribble(IUnknown* surface, uint32_t seed);
// The raw pixels, row by row.
std::vector<uint32_t> pixelsOf(IUnknown* surface);

class DirectDrawTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window (popup style).
    HWND window(int x, int y, int width, int height);
    // DirectDraw objects at a cooperative level (normal: no window needed).
    IDirectDraw2* directDraw2(DWORD level = DDSCL_NORMAL, HWND hwnd = nullptr);
    IDirectDraw4* directDraw4(DWORD level = DDSCL_NORMAL, HWND hwnd = nullptr);
    // Exclusive full screen on a window covering nothing yet, in mode w x h x bits.
    IDirectDraw2* exclusive2(int width, int height, int bits);

    IDirectDrawSurface2* create(IDirectDraw2* dd, DDSURFACEDESC desc);
    IDirectDrawSurface4* create(IDirectDraw4* dd, DDSURFACEDESC2 desc);

    standin::machine::Machine* machine = nullptr;
    HWND mainWindow = nullptr;
};

} // namespace ddtest
