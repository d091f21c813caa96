// Buttons: push buttons (the default one framed), check boxes and group boxes. A click, by the
// mouse (pressed and released over the button), by Space or by BM_CLICK, sends BN_CLICKED.
#include "AreaDC.h"
#include "Controls.h"
#include "Draw.h"
#include "windows/WindowData.h"

#include <string>

namespace standin::user32 {
namespace {

constexpr int kCheckBoxSize = 13;

// A button's state from WM_NCCREATE to WM_NCDESTROY. pushed and tracking are separate: when the
// mouse is held but has moved off the button, tracking is true and pushed false; when Space holds
// it, the reverse.
struct Button {
    HFONT font = nullptr;
    UINT check = BST_UNCHECKED;
    bool pushed = false;   // drawn pressed
    bool tracking = false; // the mouse holds it
    bool focus = false;
};

WindowData<Button> g_buttons;

// Read from the window style each time, because BM_SETSTYLE can change the kind of a living
// button.
UINT kindOf(HWND hwnd) {
    return UINT(GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK);
}

bool isCheckBox(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
}

std::string textOf(HWND hwnd) {
    // The extra character is room for the terminating null that GetWindowTextA writes; the second
    // resize cuts it off again.
    std::string s(size_t(GetWindowTextLengthA(hwnd)) + 1, '\0');
    s.resize(size_t(GetWindowTextA(hwnd, s.data(), int(s.size()))));
    return s;
}

// The check changes before the parent is told, so a BN_CLICKED handler that sends BM_GETCHECK sees
// the new state. A plain BS_CHECKBOX is left for the parent to change. The notification comes last
// because its handler may destroy the button.
void click(HWND hwnd, Button& b) {
    if (kindOf(hwnd) == BS_AUTOCHECKBOX) {
        b.check = b.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    notifyParent(hwnd, BN_CLICKED);
}

void setPushed(HWND hwnd, Button& b, bool pushed) {
    // Mouse moves call this constantly; without the test each one would cause a repaint.
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void paintPushButton(HDC dc, RECT r, const Button& b, bool isDefault, bool enabled,
                     const std::string& caption) {
    fill(dc, r, COLOR_BTNFACE);
    if (isDefault) {
        frame(dc, r, COLOR_WINDOWFRAME);
        // The rest is drawn inside the default button's frame, which would otherwise be painted
        // over by the edge.
        InflateRect(&r, -1, -1);
    }
    if (b.pushed) {
        frame(dc, r, COLOR_BTNSHADOW);
    } else {
        edge(dc, r, Edge::Raised);
    }
    RECT label = r;
    if (b.pushed) OffsetRect(&label, 1, 1);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (enabled)
        text(dc, caption, label, format, COLOR_BTNTEXT);
    else
        disabledText(dc, caption, label, format);
    if (b.focus) {
        InflateRect(&r, -3, -3);
        focusRect(dc, r);
    }
}

void paintCheckBox(HDC dc, const RECT& r, const Button& b, bool enabled,
                   const std::string& caption) {
    fill(dc, r, COLOR_BTNFACE);
    // Centres the box vertically: in a button 20 pixels high, (20 - 13) / 2 puts it at 3 to 16.
    const int top = (r.top + r.bottom - kCheckBoxSize) / 2;
    const RECT box{r.left, top, r.left + kCheckBoxSize, top + kCheckBoxSize};
    fill(dc, box, b.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
    edge(dc, box, Edge::Sunken);
    if (b.check == BST_CHECKED) checkMark(dc, box, enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    RECT label{box.right + 4, r.top, r.right, r.bottom};
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    if (enabled)
        text(dc, caption, label, format, COLOR_BTNTEXT);
    else
        disabledText(dc, caption, label, format);
    if (b.focus) {
        RECT extent = label;
        // DT_CALCRECT measures the caption without drawing it, so the focus rectangle fits the
        // text and not the whole label area.
        DrawTextA(dc, caption.c_str(), int(caption.size()), &extent, format | DT_CALCRECT);
        const int height = extent.bottom - extent.top;
        // In a button 20 pixels high with text 13 high, the rectangle runs from 2 to 17, one pixel
        // or so clear of the text.
        RECT f{label.left - 1, (r.top + r.bottom - height) / 2 - 1, extent.right + 1,
               (r.top + r.bottom + height) / 2 + 1};
        focusRect(dc, f);
    }
}

void paintGroupBox(HDC dc, const RECT& r, HFONT font, bool enabled, const std::string& caption) {
    fill(dc, r, COLOR_BTNFACE);
    // The top line of the box starts half a text line down, so that it runs through the middle of
    // the caption. The fill behind the caption then breaks the line there.
    const int half = lineHeight(font) / 2;
    edge(dc, {r.left, r.top + half, r.right, r.bottom}, Edge::Etched);
    if (caption.empty()) return;
    const SIZE size = textExtent(font, caption);
    const RECT label{r.left + 8, r.top, r.left + 8 + size.cx + 4, r.top + size.cy};
    fill(dc, label, COLOR_BTNFACE);
    const RECT inner{label.left + 2, label.top, label.right, label.bottom};
    const UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE;
    if (enabled)
        text(dc, caption, inner, format, COLOR_BTNTEXT);
    else
        disabledText(dc, caption, inner, format);
}

void paint(HWND hwnd, const Button& b) {
    // The scope calls EndPaint on every way out, including the early return, so the window does
    // not remain invalid.
    PaintScope scope(hwnd, b.font);
    if (!scope.dc()) return;
    const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    const bool enabled = !(style & WS_DISABLED);
    const std::string caption = textOf(hwnd);
    switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        paintGroupBox(scope.dc(), scope.client(), fontOr(b.font), enabled, caption);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        paintCheckBox(scope.dc(), scope.client(), b, enabled, caption);
        break;
    // Every other type is drawn as a push button.
    default:
        paintPushButton(scope.dc(), scope.client(), b, (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
                        enabled, caption);
        break;
    }
}

} // namespace

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) g_buttons.make(hwnd);
    const auto b = g_buttons.find(hwnd);
    // Messages can arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, and then there is no state
    // yet; they get the default handling.
    if (!b) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // The handling shared by the controls goes first: when it gives an answer, the cases below do
    // not see the message.
    if (const auto shared = sharedControlMessage(hwnd, msg, wParam, lParam, b->font, true))
        return *shared;
    const UINT kind = kindOf(hwnd);
    switch (msg) {
    case WM_NCDESTROY:
        g_buttons.drop(hwnd);
        return 0;
    case WM_PAINT:
        paint(hwnd, *b);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since each paint function starts by filling the whole
        // client area; erasing it as well would only flicker.
        return 1;
    case WM_GETDLGCODE:
        if (kind == BS_GROUPBOX) return DLGC_STATIC;
        if (isCheckBox(kind)) return DLGC_BUTTON;
        // The dialog manager uses this answer to tell which push button is the default one as the
        // focus moves.
        return DLGC_BUTTON | (kind == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the mouse on to the windows beneath, so a group box does not block
        // the controls it surrounds.
        return kind == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    case WM_SETFOCUS:
        b->focus = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        b->focus = false;
        // Losing the focus cancels a press: with tracking false, the later WM_LBUTTONUP sends no
        // BN_CLICKED.
        b->tracking = false;
        b->pushed = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second press of a quick pair comes as a double-click; treating it as a
    // press makes both clicks count.
    case WM_LBUTTONDBLCLK:
        if (kind == BS_GROUPBOX) return 0;
        SetFocus(hwnd);
        SetCapture(hwnd);
        b->tracking = true;
        setPushed(hwnd, *b, true);
        return 0;
    case WM_MOUSEMOVE:
        if (b->tracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            // While held, the button follows the mouse: it rises when the pointer leaves and sinks
            // again when it returns.
            setPushed(hwnd, *b, sdk::contains(client, mousePoint(lParam)));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!b->tracking) return 0;
        // The state is settled before ReleaseCapture, which sends WM_CAPTURECHANGED to this same
        // window, and before click, whose handler may run a modal dialog.
        b->tracking = false;
        RECT client;
        GetClientRect(hwnd, &client);
        const bool over = sdk::contains(client, mousePoint(lParam));
        setPushed(hwnd, *b, false);
        ReleaseCapture();
        if (over) click(hwnd, *b);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, so the press ends without a click.
        if (b->tracking && HWND(lParam) != hwnd) {
            b->tracking = false;
            setPushed(hwnd, *b, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && kind != BS_GROUPBOX) setPushed(hwnd, *b, true);
        return 0;
    case WM_KEYUP:
        // Space clicks on release, and only if the press survived: a change of focus clears
        // pushed. While the mouse holds the button, its own release decides.
        if (wParam == VK_SPACE && b->pushed && !b->tracking) {
            setPushed(hwnd, *b, false);
            click(hwnd, *b);
        }
        return 0;
    case BM_GETCHECK:
        return b->check;
    case BM_SETCHECK:
        // Only the lowest bit is kept, so BST_INDETERMINATE (2) becomes unchecked. Unlike a click,
        // this does not notify the parent.
        if (isCheckBox(kind) && b->check != (wParam & BST_CHECKED)) {
            b->check = UINT(wParam & BST_CHECKED);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case BM_GETSTATE:
        return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
        setPushed(hwnd, *b, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
        // Replaces only the type bits; WS_VISIBLE, WS_DISABLED and the other styles stay as they
        // are.
        SetWindowLongA(hwnd, GWL_STYLE, LONG_PTR((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case BM_CLICK:
        if (kind != BS_GROUPBOX && IsWindowEnabled(hwnd)) click(hwnd, *b);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace standin::user32
