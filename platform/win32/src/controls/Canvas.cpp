/*
 * Opens display contexts for windows and wraps a window's painting in a scope object. A context is
 * limited to the visible parts of the window and draws straight to the desktop surface. The scope
 * uses the context from BeginPaint when there is one and otherwise opens its own, and its
 * destructor undoes the steps in reverse.
 */
#include "Canvas.h"

#include <machine/Machine.h>
#include <standin/DisplayDC.h>

#include <vector>

namespace standin::ui {

// The clip is in screen coordinates; null means the whole visible area. Returns null when nothing
// is left to draw on.
HDC openAreaDC(HWND hwnd, WindowArea area, const RECT* clip) {
    std::vector<RECT> visible;
    for (const RECT& r : visibleRegion(hwnd, area)) {
        RECT part = r;
        if (clip && !IntersectRect(&part, &r, clip)) continue;
        visible.push_back(part);
    }
    if (visible.empty()) return nullptr;
    machine::Display& display = machine::Machine::current().display();
    // Only an 8-bit mode needs the palette; other depths pass an empty span.
    const bool indexed = display.mode().bitsPerPixel == 8;
    const std::span<const uint32_t> palette =
        indexed ? std::span<const uint32_t>(display.palette()) : std::span<const uint32_t>();
    return createDisplayDC(desktopSurface(), palette, visible, areaOrigin(hwnd, area));
}

void closeAreaDC(HDC dc) {
    if (!dc) return;
    releaseDisplayDC(dc);
    // Drawing went to the desktop surface, so the display has to be told that it changed.
    machine::Machine::current().display().markChanged();
}

PaintScope::PaintScope(HWND hwnd, HFONT font) : hwnd_(hwnd) {
    GetClientRect(hwnd, &client_);
    dc_ = BeginPaint(hwnd, &paint_);
    if (!dc_) {
        RECT update = paint_.rcPaint;
        const POINT origin = areaOrigin(hwnd, WindowArea::Client);
        // rcPaint is relative to the client area. With an origin of (110, 130), (0, 0, 20, 10)
        // becomes (110, 130, 130, 140).
        OffsetRect(&update, origin.x, origin.y);
        dc_ = openAreaDC(hwnd, WindowArea::Client, &update);
        // Only a context opened here is closed here; one from BeginPaint is left to EndPaint.
        own_ = dc_ != nullptr;
        // The erase BeginPaint could not do without a context.
        if (own_ && paint_.fErase)
            paint_.fErase = SendMessageA(hwnd, WM_ERASEBKGND, WPARAM(dc_), 0) == 0;
    }
    if (dc_) {
        oldFont_ = SelectObject(dc_, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc_, TRANSPARENT);
    }
}

PaintScope::~PaintScope() {
    // The old font goes back while the context still exists. EndPaint runs even when there was no
    // context.
    if (dc_ && oldFont_) SelectObject(dc_, oldFont_);
    if (own_) closeAreaDC(dc_);
    EndPaint(hwnd_, &paint_);
}

} // namespace standin::ui
