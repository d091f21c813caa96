/*
 * Gives the controls their common ground: reporting to the parent, finding the enclosing top-level
 * window, answering font, text and enable messages, and copying text out. Notifications are sent,
 * not posted, so the parent's handler has finished, and may have destroyed the control, when the
 * call returns.
 */
#include "Controls.h"

#include <algorithm>
#include <cstring>

namespace standin::user32 {

void notifyParent(HWND control, WORD code) {
    const HWND parent = GetParent(control);
    if (!parent) return;
    const WORD id = WORD(GetWindowLongA(control, GWL_ID));
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

HWND topLevelOf(HWND hwnd) {
    HWND top = hwnd;
    // The style test stops at a popup, for which GetParent would return its owner.
    while (top && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) {
        const HWND parent = GetParent(top);
        if (!parent) break;
        top = parent;
    }
    return top;
}

std::optional<LRESULT> sharedControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                            HFONT& font, bool repaintOnChange) {
    switch (msg) {
    case WM_SETFONT:
        font = HFONT(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return LRESULT(font);
    case WM_SETTEXT:
        if (!repaintOnChange) return std::nullopt;
        {
            const LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return r;
        }
    case WM_ENABLE:
        if (!repaintOnChange) return std::nullopt;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        return std::nullopt;
    }
}

LRESULT copyText(std::string_view s, WPARAM size, LPARAM buffer) {
    if (!buffer || size == 0) return 0;
    // One byte is kept for the terminator: "Monday" into a buffer of 5 gives "Mond" and returns 4.
    const size_t n = std::min(s.size(), size_t(size) - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), s.data(), n);
    reinterpret_cast<char*>(buffer)[n] = '\0';
    return LRESULT(n);
}

} // namespace standin::user32
