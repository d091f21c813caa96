// Activation of top-level windows, the keyboard focus and the mouse capture, with their
// messages in the order windows send them.
#include "ActivationListeners.h"
#include "WindowManager.h"

#include <algorithm>

namespace standin::user32 {

// Moves activation, keyboard focus and mouse capture between windows and sends the messages that
// go with each move. The current holders are kept as handles and looked up when needed, because a
// message handler can destroy windows or call back in here; for the same reason activate tests
// alive again between its steps. Setting the focus first activates the window's top-level window,
// and activateAnother passes activation on, or deactivates the whole application when no window
// can take it. The exported functions look up the handle and then call these methods.
void WindowManager::activate(Window* w, int how) {
    w = topLevelOf(w);
    if (!w || w->isDesktop || !w->alive) return;
    if (active_ == w->handle && appActive_) return;
    // While the application is inactive no window loses activation, so the new one is told of a
    // null predecessor.
    Window* old = appActive_ ? find(active_) : nullptr;
    if (old) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->style & WS_MINIMIZE) ? 1 : 0),
             reinterpret_cast<LPARAM>(w->handle));
    }
    // The handlers just called may have destroyed w, and a dead window must not be recorded as
    // active.
    if (!w->alive) return;
    const bool appWasInactive = !appActive_;
    appActive_ = true;
    active_ = w->handle;
    // Erasing first keeps each handle in the history once, latest in front: with A, B, C,
    // activating C gives C, A, B.
    std::erase(activationHistory_, w->handle);
    activationHistory_.insert(activationHistory_.begin(), w->handle);
    activationChanged(w->handle);
    if (machine_.display().mode().bitsPerPixel == 8) send(w, WM_QUERYNEWPALETTE, 0, 0);
    if (!w->alive) return;
    // The activated window comes to the top of its band.
    SetWindowPos(w->handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (appWasInactive) {
        // A copy is walked, because handlers may create or destroy top-level windows and so change
        // the desktop's list during the loop.
        const auto windows = desktop_->children;
        for (Window* t : windows) send(t, WM_ACTIVATEAPP, TRUE, 0);
    }
    if (!w->alive) return;
    send(w, WM_NCACTIVATE, TRUE, 0);
    send(w, WM_ACTIVATE, MAKEWPARAM(how, (w->style & WS_MINIMIZE) ? 1 : 0),
         reinterpret_cast<LPARAM>(old ? old->handle : nullptr));
    machine_.setActiveCaption(w->text);
    record("activate " + describe(w));
}

void WindowManager::deactivateApplication() {
    if (!appActive_) return;
    Window* old = find(active_);
    if (old) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->style & WS_MINIMIZE) ? 1 : 0), 0);
    }
    // From here GetActiveWindow answers null, although active_ keeps its handle until the end.
    appActive_ = false;
    activationChanged(nullptr);
    const auto windows = desktop_->children;
    for (Window* t : windows) send(t, WM_ACTIVATEAPP, FALSE, 0);
    if (Window* f = find(focus_)) {
        // Cleared before the message, so a handler that asks for the focus no longer finds the
        // window that is losing it.
        focus_ = nullptr;
        send(f, WM_KILLFOCUS, 0, 0);
    }
    focus_ = nullptr;
    active_ = nullptr;
    machine_.setActiveCaption("");
}

// Does nothing unless w is the active window. Its owner is preferred, then the most recently
// active window that is visible, enabled and not minimized.
void WindowManager::activateAnother(Window* w) {
    if (active_ != w->handle) return;
    auto usable = [&](Window* c) {
        return c && c != w && c->alive && !c->destroying && isTopLevel(c) &&
               (c->style & WS_VISIBLE) && !(c->style & WS_MINIMIZE) && !(c->style & WS_DISABLED);
    };
    Window* next = usable(w->owner) ? w->owner : nullptr;
    // The history can hold handles of windows that are gone; find then gives null, which usable
    // turns down.
    for (size_t i = 0; !next && i < activationHistory_.size(); ++i)
        if (Window* c = find(activationHistory_[i]); usable(c)) next = c;
    if (next)
        activate(next, WA_ACTIVE);
    else
        deactivateApplication();
}

// Returns the previous focus, or null when the window is refused, which is also the answer when
// nothing had the focus.
HWND WindowManager::setFocus(Window* w) {
    const HWND previous = focus_;
    if (!w) {
        if (Window* old = find(focus_)) {
            focus_ = nullptr;
            send(old, WM_KILLFOCUS, 0, 0);
        }
        focus_ = nullptr;
        return previous;
    }
    if (w->style & WS_DISABLED) return nullptr;
    // A disabled or minimized ancestor blocks the focus as well, so the whole chain up to the
    // desktop is tested.
    for (Window* p = w; p && !p->isDesktop; p = p->parent)
        if (p->style & (WS_DISABLED | WS_MINIMIZE)) return nullptr;
    Window* top = topLevelOf(w);
    if (top->handle != active_ || !appActive_) activate(top, WA_ACTIVE);
    // Handlers run by the activation may have destroyed w or already given it the focus; sending
    // the messages again would be wrong in both cases.
    if (!w->alive || focus_ == w->handle) return previous;
    if (Window* old = find(focus_)) {
        // Set before WM_KILLFOCUS, so the handler already sees the new holder.
        focus_ = w->handle;
        send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(w->handle), 0);
    }
    // Set again, because there may have been no old window, or its handler may have moved the
    // focus.
    focus_ = w->handle;
    send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND WindowManager::setCapture(Window* w) {
    const HWND previous = capture_;
    if (previous == w->handle) return previous;
    // Changed before the message, so the old holder's handler sees the new capture; lParam names
    // the window that took it.
    capture_ = w->handle;
    if (Window* old = find(previous))
        send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(w->handle));
    return previous;
}

void WindowManager::releaseCapture() {
    Window* old = find(capture_);
    capture_ = nullptr;
    if (old) send(old, WM_CAPTURECHANGED, 0, 0);
}

} // namespace standin::user32

using standin::user32::Window;
using standin::user32::WindowManager;

HWND WINAPI SetFocus(HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    // Null is a valid request to take the focus from every window, unlike an unknown handle, which
    // is an error.
    if (!hWnd) return wm.setFocus(nullptr);
    Window* w = wm.find(hWnd);
    if (!w || w->isDesktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return wm.setFocus(w);
}

HWND WINAPI GetFocus() {
    return WindowManager::get().focus();
}

HWND WINAPI GetActiveWindow() {
    WindowManager& wm = WindowManager::get();
    return wm.applicationActive() ? wm.active() : nullptr;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    const HWND previous = GetActiveWindow();
    Window* w = wm.find(hWnd);
    if (!w || !wm.isTopLevel(w)) return nullptr;
    wm.activate(w, WA_ACTIVE);
    // A focus that is already inside w, perhaps placed there by its WM_ACTIVATE handler, is left
    // alone. A minimized window is skipped, as setFocus would refuse it.
    if (w->alive && !(w->style & WS_MINIMIZE) && !wm.isAncestor(w, wm.find(wm.focus())))
        wm.setFocus(w);
    return previous;
}

HWND WINAPI GetForegroundWindow() {
    return GetActiveWindow();
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || w->isDesktop) return FALSE;
    // A child window can be passed too; its top-level window is the one activated.
    SetActiveWindow(wm.topLevelOf(w)->handle);
    return TRUE;
}

HWND WINAPI SetCapture(HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || w->isDesktop) return nullptr;
    return wm.setCapture(w);
}

BOOL WINAPI ReleaseCapture() {
    WindowManager::get().releaseCapture();
    return TRUE;
}

HWND WINAPI GetCapture() {
    return WindowManager::get().capture();
}
