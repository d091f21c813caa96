#pragma once
// The window manager's joints to GDI: everything here draws through device contexts, which
// GDI makes. GdiJoin.cpp is the one place that connects them; until it does, each reports that
// it did nothing (a null DC, FALSE).
#include "Cursor.h"

#include <windef.h>

#include <vector>

namespace standin::user {

// The DC BeginPaint hands out: the window's client area, clipped to clip (screen rectangles:
// the visible part of the update region).
HDC openPaintDC(HWND hwnd, const std::vector<RECT>& clip);
void closePaintDC(HWND hwnd, HDC dc);
// Fills rect (the DC's coordinates) with the brush: the default erase of WM_ERASEBKGND.
BOOL fillWithBrush(HDC dc, const RECT& rect, HBRUSH brush);
// The caption text of a window, in its caption bar (screen rectangle), clipped to clip.
void drawCaptionText(HWND hwnd, const RECT& caption, const std::vector<RECT>& clip, bool active);
// A monochrome bitmap of width x height from rows of bits (1 = white, rows padded to 16 bits):
// the mask GetIconInfo hands out.
HBITMAP createMonochromeBitmap(int width, int height, const uint8_t* bits);
// Draws the cursor at (x, y) of the DC: its AND mask, then its XOR mask.
BOOL drawCursorImage(HDC dc, int x, int y, const CursorImage& image);

} // namespace standin::user
