// Placing windows: SetWindowPos and ShowWindow with their messages, minimising, maximising and
// restoring, placements, coordinates.
#include "Geometry.h"

#include "NonClient.h"

#include <machine/RecordSize.h>
#include "MenuBarHooks.h"

#include <algorithm>

namespace standin::user32 {
namespace {

constexpr int kMinTrackWidth = 112;
constexpr int kMinTrackHeight = 27;
constexpr int kIconicWidth = 160;
constexpr int kIconicHeight = 24;
// Minimised windows are parked far off the screen instead of getting a place on the desktop.
constexpr int kIconicPosition = -32000;

int width(const RECT& r) {
    return r.right - r.left;
}
int height(const RECT& r) {
    return r.bottom - r.top;
}

// Moves w within its siblings as after says; true when the order or the topmost band changed.
bool reorder(WindowManager& wm, Window* w, HWND after) {
    // children is ordered front to back: the first entry is on top, and windowAt relies on this.
    auto& kids = w->parent->children;
    const auto oldAt = std::find(kids.begin(), kids.end(), w) - kids.begin();
    const DWORD oldEx = w->exStyle;
    std::erase(kids, w);
    // The frontmost place w may take in its band. A topmost window can go to the very front;
    // another one goes behind the leading topmost ones, so after two of those it gets index 2. It
    // reads exStyle when called, so the topmost bit must be changed first.
    auto bandStart = [&] {
        auto at = kids.begin();
        if (!(w->exStyle & WS_EX_TOPMOST))
            while (at != kids.end() && ((*at)->exStyle & WS_EX_TOPMOST)) ++at;
        return at;
    };
    const bool topLevel = wm.isTopLevel(w);
    if (after == HWND_TOPMOST && topLevel) {
        w->exStyle |= WS_EX_TOPMOST;
        kids.insert(kids.begin(), w);
    } else if (after == HWND_NOTOPMOST && topLevel) {
        w->exStyle &= ~DWORD(WS_EX_TOPMOST);
        kids.insert(bandStart(), w);
    } else if (after == HWND_BOTTOM) {
        // A window sent to the bottom also stops being topmost; otherwise it would lie behind
        // normal windows and break the band order.
        w->exStyle &= ~DWORD(WS_EX_TOPMOST);
        kids.push_back(w);
    } else if (Window* a = wm.find(after); a && a->parent == w->parent && a != w) {
        // w goes directly behind the window named by after.
        kids.insert(std::find(kids.begin(), kids.end(), a) + 1, w);
    } else {
        // HWND_TOP ends up here, and so does a handle that isn't a sibling or is w itself: w goes
        // to the front of its band.
        kids.insert(bandStart(), w);
    }
    // Owned windows stay above their owner.
    if (topLevel && after != HWND_BOTTOM) {
        // The owned windows are collected first because the next loop changes kids, which would
        // upset an iteration over it.
        std::vector<Window*> owned;
        for (Window* o : kids)
            if (o->owner == w) owned.push_back(o);
        for (Window* o : owned) {
            std::erase(kids, o);
            // Each one goes directly in front of w, after those already placed, so owned windows A
            // and B keep their order: A, B, w.
            kids.insert(std::find(kids.begin(), kids.end(), w), o);
        }
    }
    // The final places are compared, not the steps. With O owned by w, the order O, w, X becomes
    // w, O, X when w is raised, then O, w, X again, and w's unchanged index 1 reports no change.
    const auto newAt = std::find(kids.begin(), kids.end(), w) - kids.begin();
    return newAt != oldAt || oldEx != w->exStyle;
}

// Shows or hides the window; a show with activate activates a top-level window inside the
// position change. The first show of a window created hidden reports its size and place.
void showOrHide(WindowManager& wm, Window* w, bool show, bool activate) {
    const bool visible = (w->style & WS_VISIBLE) != 0;
    // Child windows are not activated themselves, and hiding doesn't activate.
    activate = activate && show && wm.isTopLevel(w);
    // A window already in the wanted state gets no WM_SHOWWINDOW and no position change, though a
    // visible one can still be activated.
    if (visible == show) {
        if (activate) wm.activate(w, WA_ACTIVE);
        return;
    }
    // This goes out before the style changes, so the handler still sees the old visibility. It may
    // also destroy the window.
    wm.send(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!w->alive) return;
    // sizePending must be read here, because setWindowPos clears it when the window becomes
    // visible.
    const bool firstShow = show && w->sizePending;
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    // Showing with activation also raises the window to HWND_TOP; without it the order and the
    // active window stay as they are.
    if (!activate) flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    setWindowPos(wm, w, HWND_TOP, 0, 0, 0, 0, flags);
    if (firstShow && w->alive) reportSize(wm, w);
    if (firstShow && w->alive) reportMove(wm, w);
}

// Changes the window's state (minimised, maximised or normal) to rect and style; a hidden
// window is shown with it when show is set, and activated with it when activate is set.
void changeState(WindowManager& wm, Window* w, const RECT& rect, DWORD style, bool show,
                 bool activate) {
    if (show && !(w->style & WS_VISIBLE)) {
        wm.send(w, WM_SHOWWINDOW, TRUE, 0);
        if (!w->alive) return;
    }
    // SWP_STATECHANGED makes the default procedure report WM_SIZE even if the client size is
    // equal, and SWP_FRAMECHANGED marks the frame as changed along with the style.
    UINT flags = SWP_STATECHANGED | SWP_FRAMECHANGED;
    if (!activate || !wm.isTopLevel(w)) flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    if (show) flags |= SWP_SHOWWINDOW;
    // Style and rectangle go in together so that they change in one step; the window gets
    // WM_WINDOWPOSCHANGING while it still has the old style.
    setWindowPos(wm, w, HWND_TOP, rect.left, rect.top, width(rect), height(rect), flags, style);
}

void minimize(WindowManager& wm, Window* w, bool activate) {
    // A window that is already minimised must not run the code below, which would save the parked
    // rectangle as the normal one and forget that it was maximised.
    if (w->style & WS_MINIMIZE) {
        showOrHide(wm, w, true, activate);
        return;
    }
    // A maximised window's rectangle isn't its normal one; normalRect was saved when it was
    // maximised and is kept.
    if (!(w->style & WS_MAXIMIZE)) w->normalRect = w->rect;
    // The new style drops WS_MAXIMIZE, so this flag is what lets restore return to the maximised
    // state.
    w->restoreToMaximized = (w->style & WS_MAXIMIZE) != 0;
    const RECT iconic{kIconicPosition, kIconicPosition, kIconicPosition + kIconicWidth,
                      kIconicPosition + kIconicHeight};
    changeState(wm, w, iconic, (w->style | WS_MINIMIZE) & ~DWORD(WS_MAXIMIZE), true, activate);
}

void maximize(WindowManager& wm, Window* w, bool show, bool activate) {
    // From a minimised or maximised state, normalRect already holds the place to come back to.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rect;
    const MINMAXINFO mmi = minMaxInfo(wm, w);
    // The window's answer to WM_GETMINMAXINFO decides the rectangle, and its handler may have
    // destroyed the window.
    if (!w->alive) return;
    const RECT r{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                 mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
    changeState(wm, w, r, (w->style | WS_MAXIMIZE) & ~DWORD(WS_MINIMIZE), show, activate);
}

void restore(WindowManager& wm, Window* w, bool activate) {
    if ((w->style & WS_MINIMIZE) && w->restoreToMaximized) {
        // The flag is used up here: a window minimised while maximised first becomes maximised
        // again, and the next restore takes it to normalRect.
        w->restoreToMaximized = false;
        maximize(wm, w, true, activate);
        return;
    }
    changeState(wm, w, w->normalRect, w->style & ~DWORD(WS_MINIMIZE | WS_MAXIMIZE), true, activate);
}

} // namespace

// The style must already be the new one, since the type is read from it. Minimised is tested
// before maximised.
void reportSize(WindowManager& wm, Window* w) {
    const WPARAM type = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                        : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                   : SIZE_RESTORED;
    wm.send(w, WM_SIZE, type, pointParam(width(w->client), height(w->client)));
}

void reportMove(WindowManager& wm, Window* w) {
    // client is relative to the window's corner, so the sum gives the client corner in the
    // coordinates of rect.
    wm.send(w, WM_MOVE, 0, pointParam(w->rect.left + w->client.left, w->rect.top + w->client.top));
}

MINMAXINFO minMaxInfo(WindowManager& wm, Window* w) {
    const Frame f = wm.frameOf(w);
    const RECT area = wm.isTopLevel(w)
                          ? wm.desktop()->rect
                          : RECT{0, 0, width(w->parent->client), height(w->parent->client)};
    MINMAXINFO mmi{};
    // A maximised window is larger than its area by the border on each side, which puts the
    // borders out of sight: with an area 640 wide and a border of 4, it is 648 wide and starts at
    // -4.
    mmi.ptMaxSize = {width(area) + 2 * f.border, height(area) + 2 * f.border};
    mmi.ptMaxPosition = {-f.border, -f.border};
    mmi.ptMinTrackSize = {kMinTrackWidth, kMinTrackHeight};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    // The window may overwrite any of these defaults, so callers get its values, not ours. The
    // handler may also destroy the window, which is why maximize tests alive afterwards.
    wm.send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

// The order is fixed: ask the window (WM_WINDOWPOSCHANGING), apply the change, activate, expose
// what was uncovered, then tell it (WM_WINDOWPOSCHANGED). Each of these can run handlers that
// destroy w, hence the repeated alive tests. FALSE means the change was not made; once it has
// been, the result is TRUE even if w is gone.
BOOL setWindowPos(WindowManager& wm, Window* w, HWND after, int x, int y, int cx, int cy,
                  UINT flags, std::optional<DWORD> newStyle) {
    if (!w || !w->alive || w->isDesktop) return FALSE;
    // SWP_STATECHANGED is kept aside, so the window neither sees it while being asked nor can
    // remove it.
    const UINT internal = flags & SWP_STATECHANGED;
    WINDOWPOS wp{w->handle, after, x, y, cx, cy, flags & ~UINT(SWP_STATECHANGED)};
    // The current values replace unused arguments, so the handler sees the real place and size,
    // and turning off just one of the two flags keeps the other half right.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = width(w->rect);
        wp.cy = height(w->rect);
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        wm.send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!w->alive) return FALSE;
        // The handler may have edited the structure, so from here on wp and the new flags count,
        // not the arguments.
        flags = wp.flags | internal;
    }

    // Taken before anything changes, since exposeChanges needs the old state to compare with.
    const auto before = wm.snapshot();
    const RECT oldRect = w->rect;
    // The client rectangle is relative to the window, so it is shifted by the window's corner; a
    // plain move then counts as a client move too.
    const RECT oldClient = sdk::offsetBy(w->client, oldRect.left, oldRect.top);
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // WS_VISIBLE is kept from the current style, because visibility changes through the show and
    // hide flags below and must be seen there as a change.
    if (newStyle) w->style = (*newStyle & ~DWORD(WS_VISIBLE)) | (w->style & WS_VISIBLE);
    // A negative width or height becomes 0, so the rectangle can't turn inside out.
    const RECT newRect =
        (flags & SWP_NOMOVE) && (flags & SWP_NOSIZE)
            ? oldRect
            : RECT{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    const bool sized = width(newRect) != width(oldRect) || height(newRect) != height(oldRect);
    w->rect = newRect;
    // A plain move skips this, because the client rectangle is relative to the window and stays
    // the same.
    if (sized || (flags & (SWP_FRAMECHANGED | SWP_STATECHANGED))) wm.recalculateClient(w);
    const bool zChanged = !(flags & SWP_NOZORDER) && reorder(wm, w, wp.hwndInsertAfter);
    bool shown = false, hidden = false;
    if ((flags & SWP_SHOWWINDOW) && !wasVisible) {
        w->style |= WS_VISIBLE;
        shown = true;
    } else if ((flags & SWP_HIDEWINDOW) && wasVisible) {
        w->style &= ~DWORD(WS_VISIBLE);
        hidden = true;
    }
    // normalRect follows the window while it is in the normal state, and must not pick up a
    // minimised or maximised rectangle.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && (moved || sized)) w->normalRect = newRect;
    const RECT client = sdk::offsetBy(w->client, newRect.left, newRect.top);
    const bool clientMoved = client.left != oldClient.left || client.top != oldClient.top;
    const bool clientSized =
        width(client) != width(oldClient) || height(client) != height(oldClient);
    if (shown) w->sizePending = false;
    const bool changed = moved || sized || zChanged || shown || hidden ||
                         (flags & (SWP_FRAMECHANGED | SWP_STATECHANGED));
    // A top-level window is activated inside the change, before it hears that it changed.
    if (!(flags & SWP_NOACTIVATE) && wm.isTopLevel(w) && (w->style & WS_VISIBLE) &&
        !(wm.active() == w->handle && wm.applicationActive())) {
        wm.activate(w, WA_ACTIVE);
        // The change has already been made, so this still counts as success.
        if (!w->alive) return TRUE;
    }
    // A request that changes nothing ends without repainting or WM_WINDOWPOSCHANGED, though the
    // window may have been activated above.
    if (!changed) return TRUE;
    wm.exposeChanges(before, (flags & SWP_FRAMECHANGED) ? w : nullptr);
    if (!w->alive) return TRUE;

    // The flags are rebuilt from what happened, not from what was asked: a move to the place the
    // window already has is reported with SWP_NOMOVE. The default procedure chooses between
    // WM_SIZE and WM_MOVE by the two client flags.
    UINT result = flags & ~UINT(SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE |
                                SWP_NOZORDER | SWP_NOCLIENTMOVE | SWP_NOCLIENTSIZE);
    if (shown) result |= SWP_SHOWWINDOW;
    if (hidden) result |= SWP_HIDEWINDOW;
    if (!moved) result |= SWP_NOMOVE;
    if (!sized) result |= SWP_NOSIZE;
    if (!zChanged) result |= SWP_NOZORDER;
    if (!clientMoved) result |= SWP_NOCLIENTMOVE;
    if (!clientSized) result |= SWP_NOCLIENTSIZE;
    WINDOWPOS done{w->handle,      wp.hwndInsertAfter, newRect.left, newRect.top,
                   width(newRect), height(newRect),    result};
    wm.send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    if (!w->alive) return TRUE;

    if (hidden) {
        // A hidden window can't go on receiving the mouse, so the capture is dropped when w or a
        // window inside it holds it.
        if (Window* c = wm.find(wm.capture()); c && (c == w || wm.isAncestor(w, c)))
            wm.releaseCapture();
        // A hidden top-level window hands activation on to another; a hidden child gives up the
        // focus if it is on the child or inside it.
        if (wm.isTopLevel(w))
            wm.activateAnother(w);
        else if (Window* f = wm.find(wm.focus()); f && (f == w || wm.isAncestor(w, f)))
            wm.setFocus(nullptr);
    }
    return TRUE;
}

Window* windowAt(WindowManager& wm, POINT p) {
    Window* found = nullptr;
    // The list runs front to back, so the first hit is the window the user sees at that point.
    for (Window* w : wm.topLevelWindows())
        if ((w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE) && sdk::contains(wm.screenRect(w), p)) {
            found = w;
            break;
        }
    while (found) {
        // A point on the frame belongs to this window; its children lie in the client area.
        if (!sdk::contains(wm.clientScreenRect(found), p)) break;
        Window* inner = nullptr;
        // Disabled and hidden children are passed over, so the point goes to a sibling behind them
        // or to the parent. Siblings are tried front to back, and the search goes one level deeper
        // until no child is hit.
        for (Window* c : found->children)
            if ((c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) &&
                sdk::contains(wm.screenRect(c), p)) {
                inner = c;
                break;
            }
        if (!inner) break;
        found = inner;
    }
    return found;
}

} // namespace standin::user32

using standin::user32::Window;
using standin::user32::WindowManager;

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                         UINT uFlags) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || w->isDesktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Showing through SetWindowPos sends WM_SHOWWINDOW first, as ShowWindow does.
    if ((uFlags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
        wm.send(w, WM_SHOWWINDOW, TRUE, 0);
        if (!w->alive) return FALSE;
    }
    // SWP_STATECHANGED is reserved for the state changes made in here, so a caller's bit is
    // removed.
    return standin::user32::setWindowPos(wm, w, hWndInsertAfter, X, Y, cx, cy,
                                       uFlags & ~UINT(SWP_STATECHANGED));
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || w->isDesktop) return FALSE;
    // The result is the visibility before the call, so it must be read before any handler runs.
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    const bool topLevel = wm.isTopLevel(w);
    switch (nCmdShow) {
    case SW_HIDE:
        standin::user32::showOrHide(wm, w, false, false);
        break;
    case SW_MINIMIZE:
        standin::user32::minimize(wm, w, false);
        // SW_MINIMIZE passes activation to another window, which is what sets it apart from
        // SW_SHOWMINNOACTIVE.
        if (w->alive && topLevel) wm.activateAnother(w);
        break;
    case SW_SHOWMINIMIZED:
        standin::user32::minimize(wm, w, true);
        break;
    case SW_SHOWMINNOACTIVE:
        standin::user32::minimize(wm, w, false);
        break;
    case SW_SHOWMAXIMIZED:
        standin::user32::maximize(wm, w, true, true);
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT: {
        const bool activate = nCmdShow != SW_SHOWNOACTIVATE;
        // These commands bring a minimised or maximised window back first; a window in the normal
        // state just needs to be shown.
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE))
            standin::user32::restore(wm, w, activate);
        else
            standin::user32::showOrHide(wm, w, true, activate);
        break;
    }
    case SW_SHOW:
        standin::user32::showOrHide(wm, w, true, true);
        break;
    case SW_SHOWNA:
        standin::user32::showOrHide(wm, w, true, false);
        break;
    default:
        return wasVisible;
    }
    if (w->alive) wm.record("show " + std::to_string(nCmdShow) + " " + wm.describe(w));
    return wasVisible;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    // The null window is ignored because of SWP_NOZORDER.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || !lpRect) return FALSE;
    *lpRect = wm.screenRect(w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window* w = WindowManager::get().find(hWnd);
    // Client coordinates start at the client corner, so left and top are 0 and the other two are
    // the size.
    if (!w || !lpRect) return FALSE;
    *lpRect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || !lpPoint) return FALSE;
    const POINT o = wm.clientOrigin(w);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || !lpPoint) return FALSE;
    const POINT o = wm.clientOrigin(w);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    WindowManager& wm = WindowManager::get();
    // A null handle stands for the screen, while an unknown one makes the call return 0.
    Window* from = hWndFrom ? wm.find(hWndFrom) : wm.desktop();
    Window* to = hWndTo ? wm.find(hWndTo) : wm.desktop();
    if (!from || !to) return 0;
    const POINT a = wm.clientOrigin(from), b = wm.clientOrigin(to);
    // Both origins are screen points: from (100, 50) to (30, 20), each point moves by (70, 30).
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // The low word holds dx and the high word dy. The offset is returned even when there are no
    // points, and a result of 0 can also mean that both origins are equal.
    return MAKELONG(dx, dy);
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    if (!lpRect) return FALSE;
    // A temporary window with these styles goes through nonClientFrame, so the frame comes from
    // the same calculation that takes a Window, not from a second set of rules.
    Window probe;
    probe.style = dwStyle;
    probe.exStyle = dwExStyle;
    // All that is known is whether there is a menu, so 1 marks its presence and is not a handle.
    probe.menuOrId = bMenu ? 1 : 0;
    const standin::user32::Frame f = standin::user32::nonClientFrame(probe, !(dwStyle & WS_CHILD));
    lpRect->left -= f.border;
    lpRect->right += f.border;
    // Caption and menu lie above the client area. With a border of 4, a caption of 18 and no menu,
    // a client area of 200 x 100 needs a window of 208 x 126.
    lpRect->top -= f.border + f.caption + f.menu;
    lpRect->bottom += f.border;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

BOOL WINAPI GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
    Window* w = WindowManager::get().find(hWnd);
    static constexpr standin::machine::RecordSize placementSize{
        "WINDOWPLACEMENT", "length", "sizeof(WINDOWPLACEMENT)", sizeof(WINDOWPLACEMENT)};
    // The caller must fill in length beforehand; it is checked before anything is written to the
    // structure.
    if (!w || !lpwndpl ||
        !standin::machine::sizeFieldOk("GetWindowPlacement", placementSize, lpwndpl->length)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpwndpl->flags = w->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    lpwndpl->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = {-1, -1};
    lpwndpl->ptMaxPosition = {-1, -1};
    // While minimised or maximised, rect is not the normal place, so the saved one is given.
    lpwndpl->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
    return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || !lpwndpl || w->isDesktop) return FALSE;
    const RECT& normal = lpwndpl->rcNormalPosition;
    w->restoreToMaximized = (lpwndpl->flags & WPF_RESTORETOMAXIMIZED) != 0;
    const UINT cmd = lpwndpl->showCmd;
    const bool iconicOrZoomed = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    if (iconicOrZoomed) {
        // The window stays where it is for now; the rectangle takes effect when it is restored.
        w->normalRect = normal;
    } else {
        // A normal window moves at once, even if it is minimised or maximised next, so that
        // normalRect is right by then.
        standin::user32::setWindowPos(wm, w, nullptr, normal.left, normal.top,
                                    normal.right - normal.left, normal.bottom - normal.top,
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        if (!w->alive) return FALSE;
    }
    // A visible window in the normal state that is asked for a normal show is already done, so
    // ShowWindow and its activation are skipped.
    if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE ||
        cmd == SW_SHOWMAXIMIZED || cmd == SW_HIDE || iconicOrZoomed || !(w->style & WS_VISIBLE))
        ShowWindow(hWnd, int(cmd));
    return TRUE;
}

int WINAPI GetSystemMetrics(int nIndex) {
    // The mode is read on each call, so the screen sizes follow a change of display mode.
    const auto& mode = WindowManager::get().machine().display().mode();
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return mode.width;
    case SM_CYSCREEN:
        return mode.height;
    case SM_CYFULLSCREEN:
        // A full-screen window's client area loses the caption height of 18.
        return mode.height - 18;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXSIZE:
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYSIZE:
        return 14;
    case SM_CYCAPTION:
        return 18;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CYMENU:
        return standin::user32::menuBarHeight;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        // The same constants are the defaults in minMaxInfo, so the reported minimum and the one
        // used in sizing agree.
        return standin::user32::kMinTrackWidth;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return standin::user32::kMinTrackHeight;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CXMAXTRACK:
    case SM_CXMAXIMIZED:
        // 8 is the sizing border of 4 on both sides, as in minMaxInfo: a screen 640 wide gives
        // 648.
        return mode.width + 8;
    case SM_CYMAXTRACK:
    case SM_CYMAXIMIZED:
        return mode.height + 8;
    default:
        // An index not listed above gives 0.
        return 0;
    }
}
