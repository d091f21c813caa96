// The window manager draws through GDI: window DCs are display DCs on the desktop framebuffer,
// clipped to what the window manager says is visible.
#include "windows/GdiBridge.h"

#include "WindowManager.h"

#include <gdi/DisplayDC.h>
#include <wingdi.h>

#include <span>

namespace standin::user32 {
namespace {

// In an 8-bit mode the pixels are palette indexes; in the other modes an empty span says that no
// palette applies. The span refers to the colours without owning them.
std::span<const uint32_t> modePalette(machine::Display& display) {
    if (display.mode().bitsPerPixel != 8) return {};
    return {display.palette().data(), display.palette().size()};
}

HDC displayDC(const std::vector<RECT>& clip, POINT origin) {
    machine::Display& display = WindowManager::get().machine().display();
    return gdi::createDisplayDC(display.gdiSurface(), modePalette(display), clip, origin);
}

} // namespace

// The DC has to go back through closeWindowDC.
HDC openWindowDC(HWND hwnd, WindowArea area, const std::vector<RECT>& clip) {
    return displayDC(clip, areaOrigin(hwnd, area));
}

BOOL closeWindowDC(HDC dc) {
    return gdi::releaseDisplayDC(dc);
}

BOOL fillWithBrush(HDC dc, const RECT& rect, HBRUSH brush) {
    return FillRect(dc, &rect, brush) ? TRUE : FALSE;
}

void drawCaptionText(HWND hwnd, const RECT& caption, const std::vector<RECT>& clip, bool active) {
    Window* w = WindowManager::get().find(hwnd);
    if (!w || w->text.empty() || clip.empty()) return;
    // With the origin at the bar's corner, the text positions below are relative to the bar.
    const HDC dc = displayDC(clip, {caption.left, caption.top});
    if (!dc) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, active ? RGB(255, 255, 255) : RGB(192, 192, 192));
    SIZE extent{};
    GetTextExtentPoint32A(dc, w->text.c_str(), int(w->text.size()), &extent);
    // The text starts further right when the window has a system menu, which takes up the left end
    // of the bar.
    const int x = (w->style & WS_SYSMENU) ? 20 : 4;
    // Text 13 pixels high in a bar of 18 starts at (18 - 13) / 2 = 2.
    TextOutA(dc, x, (caption.bottom - caption.top - extent.cy) / 2, w->text.c_str(),
             int(w->text.size()));
    gdi::releaseDisplayDC(dc);
}

HBITMAP createMonochromeBitmap(int width, int height, const uint8_t* bits) {
    return CreateBitmap(width, height, 1, 1, bits);
}

BOOL drawCursorImage(HDC dc, int x, int y, const CursorImage& image) {
    const HBITMAP andMask = CreateBitmap(32, 32, 1, 1, image.andMask);
    const HBITMAP xorMask = CreateBitmap(32, 32, 1, 1, image.xorMask);
    const HDC masks = CreateCompatibleDC(dc);
    BOOL drawn = andMask && xorMask && masks;
    if (drawn) {
        // A monochrome source blits as text colour (0) and background colour (1): black, white.
        const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
        const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
        const HGDIOBJ old = SelectObject(masks, andMask);
        // The AND mask must go first: it blackens the opaque pixels, and the XOR mask then turns
        // some of them white. The other way round, the AND would wipe out the white again.
        drawn = BitBlt(dc, x, y, 32, 32, masks, 0, 0, SRCAND);
        SelectObject(masks, xorMask);
        // The blit stands before && so that it runs even if the first one failed; both must
        // succeed for TRUE.
        drawn = BitBlt(dc, x, y, 32, 32, masks, 0, 0, SRCINVERT) && drawn;
        // GDI doesn't delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(masks, old);
        // The DC is the caller's, so its colours are put back.
        SetTextColor(dc, text);
        SetBkColor(dc, back);
    }
    // Any of the three may have failed to be made, so each is tested and freed on its own.
    if (masks) DeleteDC(masks);
    if (andMask) DeleteObject(andMask);
    if (xorMask) DeleteObject(xorMask);
    return drawn;
}

} // namespace standin::user32
