#pragma once
// Device contexts for the platform's own drawing: a window's client area while it handles
// WM_PAINT, and any part of a window's area (the menu bar in the frame).
#include <user32/WindowRegion.h>
#include <windows.h>

namespace standin::user32 {

// A context on the part of the window's area that is on the screen now, cut to clip (screen
// coordinates; null: no cut), with (0, 0) at the area's top-left corner. Null when nothing of
// it shows. Every such context ends with closeAreaDC.
HDC openAreaDC(HWND hwnd, WindowArea area, const RECT* clip);
void closeAreaDC(HDC dc);

// BeginPaint ... EndPaint with the control's font selected.
class PaintScope {
public:
    PaintScope(HWND hwnd, HFONT font);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC dc() const { return dc_; }
    // The client rectangle (client coordinates).
    const RECT& client() const { return client_; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    RECT client_{};
};

} // namespace standin::user32
