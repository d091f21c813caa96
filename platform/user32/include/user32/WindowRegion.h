#pragma once
// What window device contexts and clippers need from the window manager: where a window's
// area is on the screen, which of it can be drawn on now, and the surface windows draw into.
#include <machine/PixelFormat.h>
#include <windef.h>

#include <cstdint>
#include <vector>

namespace standin::user32 {

enum class WindowArea { Client, Whole };

// Screen rectangles (disjoint, half-open) of the part of the window's area that is on the
// screen now: inside every ancestor's client area, not under a window above it, not under its
// own child windows. Empty for hidden and minimised windows and dead handles. NULL: the screen.
std::vector<RECT> visibleRegion(HWND hwnd, WindowArea area);
// The screen position of the area's top-left corner: the (0, 0) of a DC on it.
POINT areaOrigin(HWND hwnd, WindowArea area);
// The surface windows draw into: the GDI surface of the display's current mode.
machine::PixelBuffer desktopSurface();
// Grows with every change of the windows' placement, order or visibility; a clip list made
// from visibleRegion is stale once it changed.
uint64_t windowLayoutVersion();
// A palette was realised on the desktop's primary surface: in an 8-bit desktop mode every
// top-level window gets WM_PALETTECHANGED (wParam: the window that caused it).
void broadcastPaletteChanged(HWND cause);

} // namespace standin::user32
