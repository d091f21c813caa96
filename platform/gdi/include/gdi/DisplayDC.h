#pragma once
// Device contexts of the screen and of windows: they draw into the display's framebuffer,
// clipped to the rectangles the window system gives, with logical (0, 0) at a chosen pixel
// (a window's client origin).
#include <machine/PixelFormat.h>
#include <wingdi.h>

#include <cstdint>
#include <span>

namespace standin::gdi {

// A context on the framebuffer. palette: the colours of an 8-bit mode (the hardware palette;
// copied), empty for the system palette; GetSystemPaletteEntries on the context answers it.
// visible: what the context may touch, in framebuffer pixels (overlaps allowed; cut to the
// buffer); an empty list draws nothing. origin: the framebuffer pixel of logical (0, 0).
// NULL when the buffer is not one the context can draw on. The framebuffer must stay valid
// until releaseDisplayDC.
HDC createDisplayDC(const machine::PixelBuffer& framebuffer, std::span<const uint32_t> palette,
                    std::span<const RECT> visible, POINT origin);
// Ends a context made by createDisplayDC; FALSE for any other handle.
BOOL releaseDisplayDC(HDC hdc);

} // namespace standin::gdi
