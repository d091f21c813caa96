// Static controls: a text (left, centred or right, broken into lines to fit and at "\n"), or an
// icon (SS_ICON, set with STM_SETICON). They take no input: the mouse passes through them.
#include "AreaDC.h"
#include "Controls.h"
#include "Draw.h"
#include "Icons.h"
#include "windows/WindowData.h"

#include <string>

namespace standin::user32 {
namespace {

// Both handles are only stored; the control does not destroy them.
struct Static {
    HFONT font = nullptr;
    HICON icon = nullptr;
};

WindowData<Static> g_statics;

// Fills the whole client area first, which is why WM_ERASEBKGND has nothing to do.
void paint(HWND hwnd, const Static& s) {
    PaintScope scope(hwnd, s.font);
    if (!scope.dc()) return;
    const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    fill(scope.dc(), scope.client(), COLOR_BTNFACE);
    // The type is a number in the low bits, not a set of flags, so it is masked out and compared
    // as a whole.
    const DWORD kind = style & SS_TYPEMASK;
    if (kind == SS_ICON) {
        paintIcon(scope.dc(), 0, 0, s.icon);
        return;
    }
    // One more than the length for the terminator GetWindowTextA writes; the resize then cuts the
    // string to the characters really copied.
    std::string caption(size_t(GetWindowTextLengthA(hwnd)) + 1, '\0');
    caption.resize(size_t(GetWindowTextA(hwnd, caption.data(), int(caption.size()))));
    // Types other than centre and right draw as left-aligned text.
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    if (kind == SS_CENTER) format |= DT_CENTER;
    if (kind == SS_RIGHT) format |= DT_RIGHT;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & WS_DISABLED)
        disabledText(scope.dc(), caption, scope.client(), format);
    else
        text(scope.dc(), caption, scope.client(), format, COLOR_WINDOWTEXT);
}

} // namespace

LRESULT CALLBACK staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) g_statics.make(hwnd);
    const auto s = g_statics.find(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (const auto shared = sharedControlMessage(hwnd, msg, wParam, lParam, s->font, true))
        return *shared;
    switch (msg) {
    case WM_NCDESTROY:
        g_statics.drop(hwnd);
        return 0;
    case WM_PAINT:
        paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        // Sends the hit test on to the window beneath, so a label does not block clicks meant for
        // what lies under it.
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        // Tells a dialog that this control is a static, not one that wants keys.
        return DLGC_STATIC;
    case STM_SETICON: {
        const HICON old = s->icon;
        s->icon = HICON(wParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        // Returns the previous icon, so the caller can destroy it if it owns it.
        return LRESULT(old);
    }
    case STM_GETICON:
        return LRESULT(s->icon);
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace standin::user32
