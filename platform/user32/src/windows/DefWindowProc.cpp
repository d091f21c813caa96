// The default window procedure: what a window does with a message its own procedure passes on.
#include "windows/GdiBridge.h"
#include "Geometry.h"
#include "NonClient.h"
#include "Paint.h"
#include "WindowManager.h"

#include "MenuBarHooks.h"

#include <algorithm>
#include <cstring>

namespace standin::user32 {
namespace {

bool isButtonUp(UINT m) {
    return m == WM_LBUTTONUP || m == WM_NCLBUTTONUP;
}

bool isMouseMove(UINT m) {
    return m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE;
}

// Runs a nested loop until the left button comes up, giving every mouse position to track;
// other messages are dispatched as usual. A WM_QUIT met on the way is put back.
template <typename Track> POINT trackLeftButton(WindowManager& wm, Window* w, Track track) {
    // The press point is the answer when the loop ends before any mouse message arrives.
    POINT last = wm.dragStart;
    // With the button already up and nothing posted, the release may have been handled before, and
    // GetMessageA could wait for one that doesn't come.
    if (!wm.machine().input().isDown(machine::MouseButton::Left) && wm.posted().empty())
        return last;
    // Capture keeps mouse messages coming to w when the pointer leaves it, so the release outside
    // the window is seen too.
    wm.setCapture(w);
    MSG m;
    for (;;) {
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // GetMessageA has taken the WM_QUIT off the queue, so it is posted again with its exit
            // code; otherwise the program's outer loop would miss it.
            PostQuitMessage(int(m.wParam));
            break;
        }
        if (isMouseMove(m.message) || isButtonUp(m.message)) {
            // pt is in screen coordinates for client and nonclient messages alike, as dragStart
            // is, so the two can be subtracted.
            last = m.pt;
            track(last);
            // The release position is tracked before the loop ends. track can run window
            // procedures that destroy w, hence the second test.
            if (isButtonUp(m.message) || !w->alive) break;
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (!w->alive) break;
    }
    // A dispatched message may have given the capture to another window, which then keeps it.
    if (wm.capture() == w->handle) wm.releaseCapture();
    return last;
}

// SC_MOVE and SC_SIZE: the window follows the pointer; sizing keeps the minimum tracking size.
void moveOrSize(WindowManager& wm, Window* w, int part) {
    if (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) return;
    // Each step is worked out from the rectangle and press point at the start, not from the step
    // before. So after the pointer has gone past a size limit and come back, the edge is under it
    // again.
    const RECT start = w->rect;
    const POINT from = wm.dragStart;
    wm.send(w, WM_ENTERSIZEMOVE, 0, 0);
    trackLeftButton(wm, w, [&](POINT p) {
        const int dx = p.x - from.x, dy = p.y - from.y;
        RECT r = start;
        if (part == HTCAPTION) {
            r = sdk::offsetBy(r, dx, dy);
        } else {
            // The limits are asked for at each step, so a window that changes its answer to
            // WM_GETMINMAXINFO during the drag is obeyed.
            const MINMAXINFO mmi = minMaxInfo(wm, w);
            const bool left = part == HTLEFT || part == HTTOPLEFT || part == HTBOTTOMLEFT;
            const bool right = part == HTRIGHT || part == HTTOPRIGHT || part == HTBOTTOMRIGHT;
            const bool top = part == HTTOP || part == HTTOPLEFT || part == HTTOPRIGHT;
            const bool bottom = part == HTBOTTOM || part == HTBOTTOMLEFT || part == HTBOTTOMRIGHT;
            // The opposite edge stays put and limits the dragged one. With left 100, right 300 and
            // a minimum width of 112, a dx of 150 would put left at 250, but it stops at 300 - 112
            // = 188.
            if (left) r.left = std::min(start.left + dx, start.right - mmi.ptMinTrackSize.x);
            if (right) r.right = std::max(start.right + dx, start.left + mmi.ptMinTrackSize.x);
            if (top) r.top = std::min(start.top + dy, start.bottom - mmi.ptMinTrackSize.y);
            if (bottom) r.bottom = std::max(start.bottom + dy, start.top + mmi.ptMinTrackSize.y);
            r.right = std::min(r.right, r.left + mmi.ptMaxTrackSize.x);
            r.bottom = std::min(r.bottom, r.top + mmi.ptMaxTrackSize.y);
        }
        setWindowPos(wm, w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    });
    // A handler may have destroyed the window during the drag, and then there is nobody left to
    // tell.
    if (w->alive) wm.send(w, WM_EXITSIZEMOVE, 0, 0);
}

// A caption button acts when the button comes up over it.
void pressCaptionButton(WindowManager& wm, Window* w, int part) {
    // Nothing follows the pointer here; what counts is where the button comes up.
    const POINT end = trackLeftButton(wm, w, [](POINT) {});
    // The button's rectangle is fetched after the loop, because messages dispatched there may have
    // moved the window. A release elsewhere cancels the press.
    if (!w->alive || !sdk::contains(captionPart(wm, w, part), end)) return;
    const WPARAM command = part == HTCLOSE            ? SC_CLOSE
                           : part == HTMINBUTTON      ? SC_MINIMIZE
                           : (w->style & WS_MAXIMIZE) ? SC_RESTORE
                                                      : SC_MAXIMIZE;
    // The command goes through the window's own procedure first, so a program can refuse or
    // replace it before the default handling acts.
    wm.send(w, WM_SYSCOMMAND, command, pointParam(end.x, end.y));
}

// The menu bar belongs to the top-level window, even when the key went to a child. lParam has two
// meanings: the pointer position for the mouse, and the typed character for the keyboard, 0 when
// Alt or F10 was pressed alone.
void trackMenu(WindowManager& wm, Window* w, bool fromMouse, LPARAM lParam) {
    Window* top = wm.topLevelOf(w);
    const auto& hooks = menuBarHooks();
    if (!hooks.track || !top->menuOrId) return;
    hooks.track(top->handle, reinterpret_cast<HMENU>(top->menuOrId), fromMouse,
                POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, fromMouse ? 0 : WPARAM(lParam));
}

} // namespace

} // namespace standin::user32

using namespace standin::user32;

// The default actions often send further messages to the window rather than act directly, so its
// own procedure sees each stage. An unknown handle gets 0.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w) return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name that is really an integer resource number can't be read as a string, so it leaves
        // the text as it is.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        // FALSE here would make the creation of the window fail.
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        if (!lParam) return 0;
        // A nonzero wParam means lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
        // new window rectangle; otherwise it points to a plain RECT. Either way the client
        // rectangle is written over it.
        RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                         : reinterpret_cast<RECT*>(lParam);
        *r = defaultClientRect(*w, wm.isTopLevel(w), *r);
        return 0;
    }
    case WM_NCHITTEST:
        return hitTest(wm, w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCACTIVATE:
        w->captionActive = wParam != FALSE;
        wm.drawFrame(w);
        return TRUE;
    case WM_NCPAINT:
        wm.drawFrame(w);
        return 0;
    case WM_ACTIVATE:
        // A nonzero high word means that the window is minimised, and such a window doesn't take
        // the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            Window* focus = wm.find(wm.focus());
            // Focus already on w or inside it stays there, so a child keeps it when its window is
            // activated.
            if (!focus || (focus != w && !wm.isAncestor(w, focus))) wm.setFocus(w);
        }
        return 0;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        wm.drawFrame(w);
        if (wm.isTopLevel(w)) wm.record("caption " + wm.describe(w));
        // The host shows the caption of the active window, so a change to another window's text
        // doesn't reach it.
        if (hWnd == wm.active()) wm.machine().setActiveCaption(w->text);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        // wParam counts the terminating zero. With "Window" and wParam 5, n is 4: the buffer gets
        // "Wind" and a zero, and 4 is returned.
        const size_t n = std::min(w->text.size(), size_t(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty paint validates the update region; without it WM_PAINT would be generated
        // again and again.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls ? w->cls->background : nullptr;
        // 0 tells the sender that the background has not been erased.
        if (!brush || !wParam) return 0;
        return fillWithBrush(reinterpret_cast<HDC>(wParam), clientArea(w), brush);
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos) return 0;
        // WM_SIZE and WM_MOVE come from here, so a procedure that keeps WM_WINDOWPOSCHANGED to
        // itself doesn't get them from this path. A state change reports the size even when the
        // client size is the same.
        if (!(pos->flags & SWP_NOCLIENTSIZE) || (pos->flags & SWP_STATECHANGED)) reportSize(wm, w);
        // The WM_SIZE handler may have destroyed the window.
        if (w->alive && !(pos->flags & SWP_NOCLIENTMOVE)) reportMove(wm, w);
        return 0;
    }
    case WM_SYSCOMMAND:
        // The window manager sends exact commands; programs may add the low four bits.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            ShowWindow(hWnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hWnd, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(hWnd, SW_RESTORE);
            break;
        case SC_CLOSE:
            wm.send(w, WM_CLOSE, 0, 0);
            break;
        // 0xF012, as sent by programs that start a drag themselves, masks to 0xF010, which is
        // SC_MOVE.
        case SC_MOVE:
            moveOrSize(wm, w, HTCAPTION);
            break;
        case SC_SIZE:
            // The edge comes from the last WM_NCLBUTTONDOWN; the masked command no longer says
            // which one.
            moveOrSize(wm, w, wm.dragPart);
            break;
        case SC_MOUSEMENU:
            trackMenu(wm, w, true, lParam);
            break;
        case SC_KEYMENU:
            trackMenu(wm, w, false, lParam);
            break;
        default:
            break;
        }
        return 0;
    case WM_NCLBUTTONDOWN: {
        // Both fields must be set before the command is sent, because the drag loop runs inside
        // that send and reads them.
        wm.dragStart = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        wm.dragPart = int(wParam);
        switch (wParam) {
        case HTCAPTION:
            wm.send(w, WM_SYSCOMMAND, SC_MOVE, lParam);
            break;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTBOTTOM:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            wm.send(w, WM_SYSCOMMAND, SC_SIZE, lParam);
            break;
        case HTCLOSE:
        case HTMINBUTTON:
        case HTMAXBUTTON:
            pressCaptionButton(wm, w, int(wParam));
            break;
        case HTMENU:
            wm.send(w, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            wm.send(w, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (wParam == HTSYSMENU)
            wm.send(w, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SETCURSOR: {
        // The parent is asked first, and a TRUE from it keeps the child from setting its own
        // cursor.
        if (!wm.isTopLevel(w) && wm.send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (LOWORD(lParam) == HTCLIENT) {
            // A class without a cursor leaves the shape alone, so one the program set itself
            // stays.
            if (!w->cls || !w->cls->cursor) return FALSE;
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    }
    case WM_MOUSEACTIVATE:
        // A nonzero answer from the parent is final; with 0 the window is activated.
        if (!wm.isTopLevel(w))
            if (const LRESULT r = wm.send(w->parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
        return MA_ACTIVATE;
    case WM_SYSKEYDOWN:
        // altAlone stays true while no other key follows Alt or F10. Alt+F4 clears it, so letting
        // go of Alt afterwards doesn't open the menu.
        wm.altAlone = wParam == VK_MENU || wParam == VK_F10;
        // Bit 29 of lParam is set while Alt is held.
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            wm.send(wm.topLevelOf(w), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_KEYDOWN:
        wm.altAlone = false;
        return 0;
    case WM_SYSKEYUP:
        if (wm.altAlone && (wParam == VK_MENU || wParam == VK_F10))
            wm.send(wm.topLevelOf(w), WM_SYSCOMMAND, SC_KEYMENU, 0);
        wm.altAlone = false;
        return 0;
    case WM_SYSCHAR:
        // Alt with a character passes that character on to the menu as lParam; Alt+Space and
        // Alt+Enter do not open the menu bar.
        if (wParam != VK_SPACE && wParam != '\r')
            wm.send(wm.topLevelOf(w), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_CANCELMODE:
        if (wm.capture() == hWnd) wm.releaseCapture();
        return 0;
    default:
        return 0;
    }
}
