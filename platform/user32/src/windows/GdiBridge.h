#pragma once
// The window manager's joints to GDI: everything here draws through GDI's device contexts.
#include "Cursor.h"

#include <user32/WindowRegion.h>
#include <windef.h>

#include <vector>

namespace standin::user32 {

// A DC on the window's area (the desktop framebuffer, logical (0, 0) at the area's corner),
// clipped to clip (screen rectangles). NULL when it cannot be made.
HDC openWindowDC(HWND hwnd, WindowArea area, const std::vector<RECT>& clip);
BOOL closeWindowDC(HDC dc);
// Fills rect (the DC's coordinates) with the brush: the default erase of WM_ERASEBKGND.
BOOL fillWithBrush(HDC dc, const RECT& rect, HBRUSH brush);
// The caption text of a window in its caption bar (screen rectangle), clipped to clip.
void drawCaptionText(HWND hwnd, const RECT& caption, const std::vector<RECT>& clip, bool active);
// A monochrome bitmap of width x height from rows of bits (1 = white, rows padded to 16 bits):
// the mask GetIconInfo hands out.
HBITMAP createMonochromeBitmap(int width, int height, const uint8_t* bits);
// Draws the cursor image with its top-left corner at (x, y) of the DC: its AND mask, then its XOR
// mask.
BOOL drawCursorImage(HDC dc, int x, int y, const CursorImage& image);

} // namespace standin::user32
