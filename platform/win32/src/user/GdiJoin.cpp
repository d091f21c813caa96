// The joints of the window manager to GDI (see GdiJoin.h). GDI is not linked to the window
// manager yet, so nothing here can draw: each joint says so with its result.
#include "GdiJoin.h"

namespace standin::user {

HDC openPaintDC(HWND, const std::vector<RECT>&) {
    return nullptr;
}

void closePaintDC(HWND, HDC) {}

BOOL fillWithBrush(HDC, const RECT&, HBRUSH) {
    return FALSE;
}

void drawCaptionText(HWND, const RECT&, const std::vector<RECT>&, bool) {}

HBITMAP createMonochromeBitmap(int, int, const uint8_t*) {
    return nullptr;
}

BOOL drawCursorImage(HDC, int, int, const CursorImage&) {
    return FALSE;
}

} // namespace standin::user
