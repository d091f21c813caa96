// The toolbar: a row of buttons left to right, each showing an image of the toolbar's image
// list and standing for one command, with separators between groups. A button pressed and
// released over it sends WM_COMMAND to the parent.
#include "AreaDC.h"
#include "Controls.h"
#include "Draw.h"
#include "ImageLists.h"
#include "windows/WindowData.h"

#include <user32/Toolbars.h>
#include <user32/WindowRegion.h>
#include <user32/WindowTree.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace standin::user32 {
namespace {

// The width of a separator that gives none itself.
constexpr int kSeparatorWidth = 8;

// button keeps iString as the caller passed it, while text is a copy that outlives the caller's
// string.
struct ToolButton {
    TBBUTTON button{};
    std::string text; // from iString when it points at one
};

// images is the caller's list, only stored here. pressed is an index into buttons or -1, so
// whatever shifts the buttons has to reset it; pressedOver says whether the pointer is still over
// that button and counts only while pressed is not -1.
struct Toolbar {
    std::vector<ToolButton> buttons;
    HIMAGELIST images = nullptr;
    SIZE buttonSize{23, 22};
    int pressed = -1; // the button the mouse holds
    bool pressedOver = false;
};

// State by window, made at WM_NCCREATE and dropped at WM_NCDESTROY. toolButtonOnScreen also walks
// it to search every toolbar.
WindowData<Toolbar> g_toolbars;

bool isSeparator(const TBBUTTON& b) {
    return b.fsStyle & TBSTYLE_SEP;
}

RECT clientOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// The rectangles of the buttons (hidden ones empty), in client coordinates.
std::vector<RECT> layout(HWND hwnd, const Toolbar& t) {
    // Gives one rectangle per button, hidden ones included, so that an index into the result is
    // also an index into buttons. Painting, hit testing and TB_GETITEMRECT all use it. In a client
    // 28 high, 22-high buttons start at y 3; a 23-wide button, a default separator and another
    // button span x 0-23, 23-31 and 31-54.
    const RECT client = clientOf(hwnd);
    const int top = std::max<int>(0, (client.bottom - client.top - t.buttonSize.cy) / 2);
    std::vector<RECT> out;
    int x = 0;
    for (const ToolButton& b : t.buttons) {
        if (b.button.fsState & TBSTATE_HIDDEN) {
            out.push_back({x, top, x, top});
            continue;
        }
        // A separator has no image: its iBitmap, when positive, is its width in pixels.
        const int width = isSeparator(b.button)
                              ? (b.button.iBitmap > 0 ? b.button.iBitmap : kSeparatorWidth)
                              : t.buttonSize.cx;
        out.push_back({x, top, x + width, top + t.buttonSize.cy});
        x += width;
    }
    return out;
}

// Finds disabled buttons too; a caller that wants to press one checks enabled itself.
int buttonAt(HWND hwnd, const Toolbar& t, POINT p) {
    const auto rects = layout(hwnd, t);
    for (size_t i = 0; i < rects.size(); ++i)
        if (!isSeparator(t.buttons[i].button) && sdk::contains(rects[i], p)) return int(i);
    return -1;
}

// Separators are passed over even when their idCommand matches. If several buttons share a
// command, the first one wins.
int indexOf(const Toolbar& t, WPARAM command) {
    for (size_t i = 0; i < t.buttons.size(); ++i)
        if (!isSeparator(t.buttons[i].button) && t.buttons[i].button.idCommand == int(command))
            return int(i);
    return -1;
}

bool enabled(const ToolButton& b) {
    return b.button.fsState & TBSTATE_ENABLED;
}

void paint(HWND hwnd, const Toolbar& t) {
    PaintScope scope(hwnd, nullptr);
    HDC dc = scope.dc();
    if (!dc) return;
    fill(dc, scope.client(), COLOR_BTNFACE);
    const auto rects = layout(hwnd, t);
    // Stays 16 by 16 if the call writes no size.
    int imageWidth = 16, imageHeight = 16;
    ImageList_GetIconSize(t.images, &imageWidth, &imageHeight);
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        const ToolButton& b = t.buttons[i];
        if (IsRectEmpty(&r)) continue;
        if (isSeparator(b.button)) {
            // A two-pixel line in the middle: a separator from 23 to 31 has it at 26-28.
            const int x = (r.left + r.right) / 2 - 1;
            edge(dc, {x, r.top + 1, x + 2, r.bottom - 1}, Edge::Etched);
            continue;
        }
        // Sunken while the mouse holds it and is over it, or while its own state says pressed or
        // checked.
        const bool down = (int(i) == t.pressed && t.pressedOver) ||
                          (b.button.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED));
        edge(dc, r, down ? Edge::Sunken : Edge::Raised);
        int x = (r.left + r.right - imageWidth) / 2, y = (r.top + r.bottom - imageHeight) / 2;
        // The image moves a pixel right and down with the sunken edge: in a 23-wide button at 0, a
        // 16-wide image goes from x 3 to 4.
        if (down) ++x, ++y;
        drawImage(t.images, b.button.iBitmap, dc, x, y, !enabled(b));
    }
}

void addButtons(HWND hwnd, Toolbar& t, size_t at, const TBBUTTON* buttons, size_t count) {
    // A position past the end appends.
    at = std::min(at, t.buttons.size());
    for (size_t i = 0; i < count; ++i) {
        ToolButton b{buttons[i], {}};
        // iString holds a pointer, a small index or -1. Only a pointer may be read as text; for
        // the others text stays empty.
        if (!IS_INTRESOURCE(buttons[i].iString) && buttons[i].iString != -1)
            b.text = reinterpret_cast<const char*>(buttons[i].iString);
        // at + i keeps the buttons in the order of the caller's array.
        t.buttons.insert(t.buttons.begin() + ptrdiff_t(at + i), std::move(b));
    }
    // The indexes may have shifted, so a held button is let go rather than sending a neighbour's
    // command on release.
    t.pressed = -1;
    InvalidateRect(hwnd, nullptr, FALSE);
}

} // namespace

LRESULT CALLBACK toolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) g_toolbars.make(hwnd);
    const auto t = g_toolbars.find(hwnd);
    if (!t) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        g_toolbars.drop(hwnd);
        return 0;
    case WM_PAINT:
        paint(hwnd, *t);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    // A double click is a press like any other, so the second of two quick clicks also sends its
    // command.
    case WM_LBUTTONDBLCLK: {
        const int i = buttonAt(hwnd, *t, mousePoint(lParam));
        if (i < 0 || !enabled(t->buttons[size_t(i)])) return 0;
        t->pressed = i;
        t->pressedOver = true;
        // Needed to see the pointer leave and the button come up outside the toolbar.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (t->pressed >= 0) {
            const bool over = buttonAt(hwnd, *t, mousePoint(lParam)) == t->pressed;
            // Repaints only when the pointer crosses the button's border. Leaving raises the
            // button and coming back sinks it again, with pressed unchanged.
            if (over != t->pressedOver) {
                t->pressedOver = over;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP: {
        if (t->pressed < 0) return 0;
        const int i = t->pressed;
        const bool over = buttonAt(hwnd, *t, mousePoint(lParam)) == i;
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED then finds no held button and
        // does nothing.
        t->pressed = -1;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        // The command goes out last, when the toolbar's own state is settled, because the parent's
        // handler may change the buttons. Releasing elsewhere, or on a button disabled in the
        // meantime, sends nothing.
        if (over && size_t(i) < t->buttons.size() && enabled(t->buttons[size_t(i)]))
            SendMessageA(GetParent(hwnd), WM_COMMAND,
                         MAKEWPARAM(WORD(t->buttons[size_t(i)].button.idCommand), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. If another one takes it, the press is
        // cancelled without a command.
        if (t->pressed >= 0 && HWND(lParam) != hwnd) {
            t->pressed = -1;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case TB_BUTTONSTRUCTSIZE:
        // Accepted without effect: the button arrays are read with this build's own TBBUTTON size.
        return 0;
    case TB_SETIMAGELIST: {
        const HIMAGELIST old = t->images;
        t->images = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(t->images);
    case TB_ADDBUTTONSA:
        if (!lParam) return FALSE;
        // wParam is the number of buttons in the array at lParam.
        addButtons(hwnd, *t, t->buttons.size(), reinterpret_cast<const TBBUTTON*>(lParam), wParam);
        return TRUE;
    case TB_INSERTBUTTONA:
        if (!lParam) return FALSE;
        // A negative index appends. The cast to 32 bits also recognises a -1 that was not
        // sign-extended.
        addButtons(hwnd, *t, int32_t(wParam) < 0 ? t->buttons.size() : size_t(wParam),
                   reinterpret_cast<const TBBUTTON*>(lParam), 1);
        return TRUE;
    case TB_DELETEBUTTON:
        if (wParam >= t->buttons.size()) return FALSE;
        t->buttons.erase(t->buttons.begin() + ptrdiff_t(wParam));
        // As in addButtons: the index may now mean another button.
        t->pressed = -1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case TB_BUTTONCOUNT:
        return LRESULT(t->buttons.size());
    case TB_GETBUTTON:
        // The copy carries the original iString, not the stored text.
        if (wParam >= t->buttons.size() || !lParam) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = t->buttons[wParam].button;
        return TRUE;
    case TB_COMMANDTOINDEX:
        return indexOf(*t, wParam);
    case TB_GETITEMRECT: {
        if (wParam >= t->buttons.size() || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = layout(hwnd, *t)[wParam];
        return TRUE;
    }
    case TB_SETBUTTONSIZE:
        // At least 1 by 1, so a zero size does not make the buttons vanish.
        t->buttonSize = {std::max<LONG>(1, LOWORD(lParam)), std::max<LONG>(1, HIWORD(lParam))};
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case TB_ENABLEBUTTON: {
        const int i = indexOf(*t, wParam);
        if (i < 0) return FALSE;
        BYTE& state = t->buttons[size_t(i)].button.fsState;
        // Changes only the enabled bit, so hidden, checked and pressed survive. The cast narrows
        // the int that the bit operators yield.
        state = BYTE(LOWORD(lParam) ? state | TBSTATE_ENABLED : state & ~TBSTATE_ENABLED);
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case TB_ISBUTTONENABLED: {
        const int i = indexOf(*t, wParam);
        // An unknown command counts as not enabled.
        return i >= 0 && enabled(t->buttons[size_t(i)]);
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace standin::user32

namespace standin::user32 {

// Searches all toolbars for a button that could be clicked now, by command for a name such as
// "#120", otherwise by its text without regard to case. The first match is returned, moved from
// client coordinates by the client area's origin; nullopt when none fits.
std::optional<RECT> toolButtonOnScreen(std::string_view name) {
    const bool byCommand = !name.empty() && name[0] == '#';
    // A '#' without digits after it gives command 0.
    const int command = byCommand ? std::atoi(std::string(name.substr(1)).c_str()) : 0;
    for (const auto& [hwnd, t] : user32::g_toolbars.windows()) {
        // Passes over toolbars with no visible part of their client area.
        if (visibleRegion(hwnd, WindowArea::Client).empty()) continue;
        const auto rects = user32::layout(hwnd, *t);
        for (size_t i = 0; i < t->buttons.size(); ++i) {
            const user32::ToolButton& b = t->buttons[i];
            if (user32::isSeparator(b.button) || !user32::enabled(b) || IsRectEmpty(&rects[i]))
                continue;
            // The lengths are compared first, so a name that is only the beginning of a button's
            // text does not match.
            const bool named = byCommand
                                   ? b.button.idCommand == command
                                   : b.text.size() == name.size() &&
                                         strncasecmp(b.text.data(), name.data(), name.size()) == 0;
            if (!named) continue;
            RECT r = rects[i];
            const POINT origin = areaOrigin(hwnd, WindowArea::Client);
            OffsetRect(&r, origin.x, origin.y);
            return r;
        }
    }
    return std::nullopt;
}

} // namespace standin::user32
