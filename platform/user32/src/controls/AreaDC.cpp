/*
 * Wraps the opening and closing of device contexts for drawing windows, either on the visible part
 * of an area or, through PaintScope, for the length of a WM_PAINT.
 */
#include "AreaDC.h"

#include "windows/GdiBridge.h"

#include <machine/Machine.h>

#include <vector>

namespace standin::user32 {

HDC openAreaDC(HWND hwnd, WindowArea area, const RECT* clip) {
    std::vector<RECT> visible;
    for (const RECT& r : visibleRegion(hwnd, area)) {
        RECT part = r;
        // IntersectRect returns FALSE when nothing overlaps, so no empty rectangle gets into the
        // list.
        if (clip && !IntersectRect(&part, &r, clip)) continue;
        visible.push_back(part);
    }
    if (visible.empty()) return nullptr;
    return user32::openWindowDC(hwnd, area, visible);
}

void closeAreaDC(HDC dc) {
    if (!dc) return;
    user32::closeWindowDC(dc);
    machine::Machine::current().display().markChanged();
}

PaintScope::PaintScope(HWND hwnd, HFONT font) : hwnd_(hwnd) {
    GetClientRect(hwnd, &client_);
    dc_ = BeginPaint(hwnd, &paint_);
    if (dc_) {
        oldFont_ = SelectObject(dc_, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc_, TRANSPARENT);
    }
}

PaintScope::~PaintScope() {
    // The control's font must not stay selected when the context is given back, so this comes
    // before EndPaint.
    if (dc_ && oldFont_) SelectObject(dc_, oldFont_);
    EndPaint(hwnd_, &paint_);
}

} // namespace standin::user32
