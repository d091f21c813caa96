// Windows: creation and destruction with their messages, window data, captions, the tree.
#include "Geometry.h"
#include "WindowManager.h"
#include "Start.h"

#include <user32/ControlNames.h>
#include "MenuBarHooks.h"
#include <user32/WindowTree.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace standin::user32 {
namespace {

// Puts w at the top of its band among its siblings (topmost windows stay above the others).
void link(Window* parent, Window* w) {
    auto& kids = parent->children;
    auto at = kids.begin();
    // An ordinary window goes just behind the last topmost one: with siblings T1, T2, A in
    // front-to-back order, a new N gives T1, T2, N, A. A topmost window skips the search and goes
    // in at index 0.
    if (!(w->exStyle & WS_EX_TOPMOST))
        while (at != kids.end() && ((*at)->exStyle & WS_EX_TOPMOST)) ++at;
    kids.insert(at, w);
}

// Finds the list to leave through w->parent, so it must run before that field changes. It leaves
// the field itself as it was; the desktop, having no parent, is left alone.
void unlink(Window* w) {
    if (w->parent) std::erase(w->parent->children, w);
}

// Marks the whole subtree without sending any message, so the destroy messages must have gone out
// before. After this WindowManager::find no longer returns these windows, and their timers are
// gone too.
void markDead(WindowManager& wm, Window* w) {
    for (Window* c : w->children) markDead(wm, c);
    std::erase_if(wm.timers(), [w](const Timer& t) { return t.hwnd == w->handle; });
    w->alive = false;
}

// Goes top down: a parent hears WM_DESTROY while its children still exist.
void sendDestroy(WindowManager& wm, Window* w) {
    wm.send(w, WM_DESTROY, 0, 0);
    // A copy, taken after the parent's handler ran: that handler may already have destroyed or
    // added children, and the children's own handlers may change the list during the loop.
    const auto kids = w->children;
    for (Window* c : kids) sendDestroy(wm, c);
}

// Goes bottom up, the reverse of sendDestroy, so WM_NCDESTROY is the last message of the pair for
// a window and comes after those of its children.
void sendNcDestroy(WindowManager& wm, Window* w) {
    const auto kids = w->children;
    for (Window* c : kids) sendNcDestroy(wm, c);
    wm.send(w, WM_NCDESTROY, 0, 0);
}

// The full teardown, used by DestroyWindow and by a creation that WM_CREATE refused. The window
// stays in the tree and alive while its handlers run, and is unlinked only once they have all
// returned.
bool destroy(WindowManager& wm, Window* w) {
    if (!w || w->isDesktop || w->destroying) return false;
    // Set before any message goes out: a handler that calls DestroyWindow on the same window again
    // gets false instead of starting a second teardown.
    w->destroying = true;
    // Owned windows go first.
    const auto tops = wm.topLevelWindows();
    // Loops over a copy because each nested destroy takes a window out of the real list. An owned
    // window takes its own owned windows with it in the same way.
    for (Window* o : tops)
        if (o->owner == w) destroy(wm, o);
    // Hides the window while it is still linked. The flags keep place, size, z-order and
    // activation as they are; activation is handed on separately below.
    if (w->style & WS_VISIBLE)
        setWindowPos(wm, w, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Capture and focus may sit on a descendant rather than on w, so both checks cover the
    // subtree. Both are given up before the destroy messages are sent.
    if (Window* c = wm.find(wm.capture()); c && (c == w || wm.isAncestor(w, c)))
        wm.releaseCapture();
    if (Window* f = wm.find(wm.focus()); f && (f == w || wm.isAncestor(w, f))) wm.setFocus(nullptr);
    wm.activateAnother(w);
    sendDestroy(wm, w);
    sendNcDestroy(wm, w);
    wm.record("destroy " + wm.describe(w));
    // Taken only after the handlers are done, since they may change the layout themselves. The
    // comparison then covers just the removal of this window.
    const auto before = wm.snapshot();
    unlink(w);
    markDead(wm, w);
    wm.exposeChanges(before);
    return true;
}

// Gives null when the class names no menu or when no loader hook is installed; the window is then
// simply created without a menu.
HMENU classMenu(const WindowClass* cls, HINSTANCE instance) {
    const auto& hooks = menuBarHooks();
    if (!cls->menuName || !hooks.loadClassMenu) return nullptr;
    return hooks.loadClassMenu(instance, cls->menuName);
}

// Ignores case but needs the full length: "open" matches "Open", not "Open File". Sizes are
// compared first because a string_view need not end in a null character, so strncasecmp must be
// given a bound.
bool textMatches(const std::string& text, std::string_view name) {
    return text.size() == name.size() && strncasecmp(text.data(), name.data(), name.size()) == 0;
}

// A window by caption, "class=<name>" or control id ("#12" or "12").
Window* windowNamed(WindowManager& wm, std::string_view name) {
    const bool byClass = name.substr(0, 6) == "class=";
    std::string_view wanted = byClass ? name.substr(6) : name;
    // -1 means the name is no control id; the matcher below accepts only ids from 0 up.
    long id = -1;
    if (!byClass) {
        // Drops one leading '#', so "#12" and "12" both give "12". A lone "#" leaves an empty
        // string, which the check below rejects.
        std::string digits(wanted.substr(!wanted.empty() && wanted[0] == '#' ? 1 : 0));
        char* end = nullptr;
        const long n = std::strtol(digits.c_str(), &end, 10);
        // The number counts only if strtol used up the whole text: "12" becomes id 12, while "12a"
        // stops at the 'a' and can match only as a caption.
        if (!digits.empty() && *end == '\0') id = n;
    }
    auto matches = [&](const Window* w) {
        if (byClass) return w->cls && textMatches(w->cls->name, wanted);
        if (textMatches(w->text, wanted)) return true;
        // Top-level windows are left out because their menuOrId holds a menu handle, not an id.
        return id >= 0 && !wm.isTopLevel(w) && w->menuOrId == UINT_PTR(id);
    };
    // All top-level windows are tried before any child, so a dialog captioned "Setup" wins over a
    // button with that text. Within each pass the first match in z-order traversal wins.
    for (Window* w : wm.topLevelWindows())
        if (matches(w)) return w;
    for (Window* w : wm.allWindows())
        if (!w->isDesktop && !wm.isTopLevel(w) && matches(w)) return w;
    return nullptr;
}

// wait window "<caption>" | class=<name>: such a window exists and is visible.
constexpr machine::Step g_waitWindow("wait window", [](machine::Machine&,
                                                         const machine::ScriptLine& line,
                                                         machine::StepState&) {
    // The two words of the step's name count too, so the name to look for is words[2].
    line.expectWords(3, "wait window \"<caption>\"|class=<name>");
    Window* w = windowNamed(WindowManager::get(), line.words[2]);
    // Tests only the window's own WS_VISIBLE bit. A window that is covered or off the screen still
    // satisfies this step, unlike "wait visible".
    return w && (w->style & WS_VISIBLE) ? machine::StepResult::Done : machine::StepResult::Wait;
});

// wait visible "<caption|Name|id>": the window or control is shown and part of it is on the
// screen.
constexpr machine::Step g_waitVisible("wait visible", [](machine::Machine&,
                                                           const machine::ScriptLine& line,
                                                           machine::StepState&) {
    line.expectWords(3, "wait visible \"<caption|Name|id>\"");
    WindowManager& wm = WindowManager::get();
    Window* w = windowNamed(wm, line.words[2]);
    RECT r;
    // An empty visible region means hidden, covered or off the screen. If no window qualifies, the
    // name is tried as a named control; only whether a place was found matters, and the rectangle
    // in r is not used.
    return (w && !wm.visibleRegion(w, false).empty()) || namedControlPlace(line.words[2], r)
               ? machine::StepResult::Done
               : machine::StepResult::Wait;
});

// close "<window>": asks the window to close (WM_CLOSE), as its close box does.
constexpr machine::Step g_close("close", [](machine::Machine&, const machine::ScriptLine& line,
                                              machine::StepState&) {
    line.expectWords(2, "close \"<window>\"");
    WindowManager& wm = WindowManager::get();
    Window* w = windowNamed(wm, line.words[1]);
    // Fails at once instead of waiting, so a script that expects the window to appear later needs
    // a "wait window" step first.
    if (!w) throw machine::ScriptError("there is no window " + machine::quoted(line.words[1]));
    // Posted, not sent: the step ends without running the program's WM_CLOSE handler, which may
    // ask a question or refuse to close.
    wm.post(w->handle, WM_CLOSE, 0, 0);
    return machine::StepResult::Done;
});

} // namespace

void registerWindowSteps() {
    machine::registerSteps({g_waitWindow, g_waitVisible});
    machine::registerProgramWindowSteps({g_close});
}

Window* findNamedWindow(WindowManager& wm, std::string_view name) {
    return windowNamed(wm, name);
}

} // namespace standin::user32

using standin::user32::Window;
using standin::user32::WindowClass;
using standin::user32::WindowManager;

// Builds the window hidden, links it into the tree, then runs the creation messages, and shows it
// last. Each message can run program code that destroys the new window, which is why alive is
// checked again and again before w is used or its handle returned.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam) {
    WindowManager& wm = WindowManager::get();
    // Lets a script make this call fail. The fault is matched by class name; a class given by atom
    // has no text to read, so it is matched as an empty string.
    if (wm.machine().takeFault("CreateWindowExA",
                               lpClassName && !IS_INTRESOURCE(lpClassName) ? lpClassName : "")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    WindowClass* cls = wm.findClass(lpClassName, hInstance);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    Window* parent = wm.desktop();
    Window* owner = nullptr;
    if (child) {
        // A child needs a live parent, whereas for other windows hWndParent only names an owner.
        parent = wm.find(hWndParent);
        if (!parent) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    } else if (hWndParent) {
        // Owners are top-level windows: a control passed here stands for the top-level window that
        // holds it, and the desktop counts as no owner.
        owner = wm.topLevelOf(wm.find(hWndParent));
        if (owner && owner->isDesktop) owner = nullptr;
    }

    int x = X, y = Y, cx = nWidth, cy = nHeight;
    const auto& mode = wm.machine().display().mode();
    // CW_USEDEFAULT in X alone decides, and Y is then ignored. The offset repeats after eight
    // windows: cascade 0 gives (32, 32), 7 gives (200, 200) and 8 gives (32, 32) again.
    if (X == CW_USEDEFAULT) {
        // Default places cascade from (32, 32).
        x = y = child ? 0 : 32 + 24 * (wm.cascade++ % 8);
    }
    // Likewise nWidth decides for both sizes. On an 800x600 display this gives 600x450; on
    // 1024x768 three quarters would be 768x576, so the limits make it 640x480.
    if (nWidth == CW_USEDEFAULT) {
        cx = child ? 0 : std::min(640, mode.width * 3 / 4);
        cy = child ? 0 : std::min(480, mode.height * 3 / 4);
    }

    Window* w = wm.newWindow();
    w->cls = cls;
    // The show state is held back so that nothing appears during creation; ShowWindow applies it
    // at the end. The CREATESTRUCT still carries the caller's full dwStyle.
    w->style = dwStyle & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (!child) w->style |= WS_CLIPSIBLINGS;
    // With neither WS_POPUP nor WS_CHILD the window is an overlapped one, which has a caption even
    // if the caller did not ask for it.
    if (!(dwStyle & (WS_POPUP | WS_CHILD))) w->style |= WS_CAPTION;
    // A window owned by a topmost window is topmost too, so that it stays above its owner.
    w->exStyle = dwExStyle | (owner && (owner->exStyle & WS_EX_TOPMOST) ? WS_EX_TOPMOST : 0);
    w->parent = parent;
    w->owner = owner;
    w->proc = cls->proc;
    w->instance = hInstance;
    // One field with two meanings: for a child hMenu is its control id, for others a menu, with
    // the class menu used when none is passed.
    w->menuOrId =
        child
            ? reinterpret_cast<UINT_PTR>(hMenu)
            : reinterpret_cast<UINT_PTR>(hMenu ? hMenu : standin::user32::classMenu(cls, hInstance));
    w->extra.assign(size_t(cls->windowExtraBytes), 0);
    // Negative sizes become 0, so right and bottom are never less than left and top. The
    // CREATESTRUCT below still reports the unclamped values.
    w->rect = {x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    w->normalRect = w->rect;
    // Linked before the first message, so handlers already find the window among its parent's
    // children.
    standin::user32::link(parent, w);

    CREATESTRUCTA cs{lpParam, hInstance, hMenu,         hWndParent,   cy,          cx,
                     y,       x,         LONG(dwStyle), lpWindowName, lpClassName, dwExStyle};
    standin::user32::minMaxInfo(wm, w);
    // A refusal here comes before WM_CREATE, so only WM_NCDESTROY is sent, without WM_DESTROY, and
    // the window is taken out directly instead of through destroy.
    if (!wm.send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        wm.send(w, WM_NCDESTROY, 0, 0);
        standin::user32::unlink(w);
        standin::user32::markDead(wm, w);
        return nullptr;
    }
    wm.recalculateClient(w);
    // From here on the program may have set up state of its own, so a result of -1 goes through
    // the full teardown with WM_DESTROY.
    if (wm.send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        standin::user32::destroy(wm, w);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window and still returned success.
    if (!w->alive) return nullptr;
    standin::user32::reportSize(wm, w);
    if (w->alive) standin::user32::reportMove(wm, w);
    if (!w->alive) return nullptr;
    // Only a top-level window created hidden has its size and place reported again on its first
    // show.
    w->sizePending = !child && !(dwStyle & WS_VISIBLE);
    wm.record("create " + wm.describe(w));
    // Tests dwStyle because WS_VISIBLE was removed from w->style above. If both are asked for,
    // maximised wins over minimised.
    if (w->alive && (dwStyle & WS_VISIBLE))
        ShowWindow(w->handle, (dwStyle & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                              : (dwStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                        : SW_SHOW);
    return w->alive ? w->handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || w->isDesktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Also FALSE, with no error code set, when the window is already being destroyed, for example
    // when called from its own WM_DESTROY handler.
    return standin::user32::destroy(wm, w) ? TRUE : FALSE;
}

BOOL WINAPI IsWindow(HWND hWnd) {
    return WindowManager::get().find(hWnd) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
    Window* w = WindowManager::get().find(hWnd);
    if (!w) return FALSE;
    // Every ancestor up to and including the desktop must have WS_VISIBLE. Being minimised or
    // covered makes no difference here.
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window* w = WindowManager::get().find(hWnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w) return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Equal means nothing changes: enabling (bEnable TRUE) a window that was not disabled compares
    // false with false. No WM_ENABLE is sent then.
    if (wasDisabled == !bEnable) return wasDisabled;
    if (bEnable) {
        w->style &= ~DWORD(WS_DISABLED);
    } else {
        w->style |= WS_DISABLED;
        // A disabled window must not keep the keyboard, so focus is cleared even when a descendant
        // holds it. This happens before WM_ENABLE, so the handler already sees the new state.
        if (Window* f = wm.find(wm.focus()); f && (f == w || wm.isAncestor(w, f)))
            wm.setFocus(nullptr);
        if (Window* c = wm.find(wm.capture()); c == w) wm.releaseCapture();
    }
    wm.send(w, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL WINAPI IsIconic(HWND hWnd) {
    Window* w = WindowManager::get().find(hWnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hWnd) {
    Window* w = WindowManager::get().find(hWnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    Window* parent = wm.find(hWndParent);
    Window* w = wm.find(hWnd);
    // True at any depth, not just for direct children. The desktop is refused as a parent, since
    // otherwise each top-level window would count as a child.
    return parent && w && !parent->isDesktop && wm.isAncestor(parent, w) ? TRUE : FALSE;
}

LONG_PTR WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (nIndex) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        // A top-level window reports its owner, or null without one; the desktop is not reported
        // as its parent.
        return reinterpret_cast<LONG_PTR>(wm.isTopLevel(w) ? (w->owner ? w->owner->handle : nullptr)
                                                           : w->parent->handle);
    case GWL_ID:
        return wm.isTopLevel(w) ? 0 : LONG_PTR(w->menuOrId);
    case GWL_STYLE:
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    default:
        // Offsets into the extra bytes: a pointer-sized value is read if it fits, else a LONG.
        // With 12 extra bytes, an 8-byte LONG_PTR and a 4-byte LONG, index 4 reads 8 bytes, index
        // 8 reads 4 and index 9 fails. The copy through memcpy allows offsets that are not
        // aligned.
        if (nIndex >= 0 && size_t(nIndex) + sizeof(LONG_PTR) <= w->extra.size()) {
            LONG_PTR v;
            std::memcpy(&v, w->extra.data() + nIndex, sizeof v);
            return v;
        }
        if (nIndex >= 0 && size_t(nIndex) + sizeof(LONG) <= w->extra.size()) {
            LONG v;
            std::memcpy(&v, w->extra.data() + nIndex, sizeof v);
            return v;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Read before anything is written, as the result is the previous value. A program that
    // replaces the window procedure needs it to call the old one.
    const LONG_PTR old = GetWindowLongA(hWnd, nIndex);
    switch (nIndex) {
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        break;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        break;
    case GWL_HWNDPARENT:
        // Changes the owner only; the place in the tree is SetParent's business. A handle that is
        // not live leaves the window without an owner.
        if (wm.isTopLevel(w)) w->owner = wm.find(reinterpret_cast<HWND>(dwNewLong));
        break;
    case GWL_ID:
        if (!wm.isTopLevel(w)) w->menuOrId = UINT_PTR(dwNewLong);
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // Style bits such as WS_VISIBLE change what is on the screen, so the change is wrapped in
        // a snapshot and exposeChanges to repaint what it uncovers.
        const auto before = wm.snapshot();
        (nIndex == GWL_STYLE ? w->style : w->exStyle) = DWORD(dwNewLong);
        wm.exposeChanges(before);
        break;
    }
    case GWL_USERDATA:
        w->userData = dwNewLong;
        break;
    default:
        // Chooses the width by the same test as GetWindowLongA, so a value is read back with the
        // size it was written with.
        if (nIndex >= 0 && size_t(nIndex) + sizeof(LONG_PTR) <= w->extra.size()) {
            std::memcpy(w->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
        } else if (nIndex >= 0 && size_t(nIndex) + sizeof(LONG) <= w->extra.size()) {
            const LONG v = LONG(dwNewLong);
            std::memcpy(w->extra.data() + nIndex, &v, sizeof v);
        } else {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
    }
    return old;
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w) return FALSE;
    // Goes through the window procedure, so a control can handle its own text. Null becomes an
    // empty string, so the handler gets a valid pointer.
    return wm.send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) ? TRUE
                                                                                         : FALSE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || !lpString || nMaxCount <= 0) return 0;
    return int(wm.send(w, WM_GETTEXT, WPARAM(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    return int(wm.send(wm.find(hWnd), WM_GETTEXTLENGTH, 0, 0));
}

HWND WINAPI GetParent(HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || w->isDesktop) return nullptr;
    // For top-level windows the answer is the owner, and only if the window is a WS_POPUP; an
    // owned overlapped window gives null.
    if (!wm.isTopLevel(w)) return w->parent->handle;
    return (w->style & WS_POPUP) && w->owner ? w->owner->handle : nullptr;
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWndChild);
    Window* parent = hWndNewParent ? wm.find(hWndNewParent) : wm.desktop();
    // Refuses to put a window under itself or one of its descendants, which would make a loop in
    // the tree. A null new parent means the desktop.
    if (!w || w->isDesktop || !parent || parent == w || wm.isAncestor(w, parent)) return nullptr;
    const HWND old = w->parent->handle;
    const auto before = wm.snapshot();
    // The order matters: unlink needs the old parent, link the new one. The rectangle is not
    // converted, so a window at (10, 10) stays at (10, 10), now measured from the new parent's
    // client area. It arrives at the top of its band.
    standin::user32::unlink(w);
    w->parent = parent;
    standin::user32::link(parent, w);
    wm.exposeChanges(before);
    return old;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w) return nullptr;
    if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    if (uCmd == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
    // The desktop has no siblings, so only the child and owner queries above can answer for it.
    if (!w->parent) return nullptr;
    const auto& siblings = w->parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), w);
    switch (uCmd) {
    case GW_HWNDFIRST:
        return siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.back()->handle;
    // The list runs front to back, so "next" is the window behind and "previous" the one in front;
    // both give null at the ends.
    case GW_HWNDNEXT:
        return at + 1 < siblings.end() ? (*(at + 1))->handle : nullptr;
    case GW_HWNDPREV:
        return at > siblings.begin() ? (*(at - 1))->handle : nullptr;
    default:
        return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    Window* w = hWnd ? wm.find(hWnd) : wm.desktop();
    return w && !w->children.empty() ? w->children.front()->handle : nullptr;
}

HWND WINAPI GetDesktopWindow() {
    return WindowManager::get().desktop()->handle;
}

HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
    // Returns the frontmost match. A null class or caption matches anything, and the class can be
    // given as an atom or as a name without regard to case.
    for (Window* w : WindowManager::get().topLevelWindows()) {
        if (lpClassName && !(w->cls && (IS_INTRESOURCE(lpClassName)
                                            ? w->cls->atom == ATOM(uintptr_t(lpClassName))
                                            : strcasecmp(w->cls->name.c_str(), lpClassName) == 0)))
            continue;
        if (lpWindowName && strcasecmp(w->text.c_str(), lpWindowName) != 0) continue;
        return w->handle;
    }
    return nullptr;
}

HWND WINAPI WindowFromPoint(POINT Point) {
    standin::user32::Window* w = standin::user32::windowAt(WindowManager::get(), Point);
    return w ? w->handle : nullptr;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
    WindowManager& wm = WindowManager::get();
    Window* parent = wm.find(hWndParent);
    if (!parent) return nullptr;
    const RECT client = wm.clientScreenRect(parent);
    // Brings the point into screen coordinates to compare it with screenRect: with the client area
    // at (100, 50), the point (5, 7) becomes (105, 57).
    const POINT screen{Point.x + client.left, Point.y + client.top};
    if (!standin::sdk::contains(client, screen)) return nullptr;
    // Looks at direct children only, front first, and does not skip hidden or disabled ones. A
    // point inside the client area but on no child gives the parent itself.
    for (Window* c : parent->children)
        if (standin::sdk::contains(wm.screenRect(c), screen)) return c->handle;
    return hWndParent;
}

BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!lpEnumFunc) return FALSE;
    // A copy, since the callback may create, destroy or reorder windows. Those destroyed meanwhile
    // are skipped by the alive check; new ones are not visited.
    const auto windows = WindowManager::get().topLevelWindows();
    for (Window* w : windows)
        if (w->alive && !lpEnumFunc(w->handle, lParam)) break;
    return TRUE;
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    WindowManager& wm = WindowManager::get();
    Window* parent = hWndParent ? wm.find(hWndParent) : wm.desktop();
    if (!parent || !lpEnumFunc) return FALSE;
    // Visits descendants at every depth, parents before their children, from a list made before
    // the first callback.
    for (Window* w : wm.allWindows())
        if (w != parent && wm.isAncestor(parent, w) && w->alive && !lpEnumFunc(w->handle, lParam))
            break;
    return TRUE;
}

namespace standin::user32 {

std::vector<WindowInfo> windowTree() {
    WindowManager& wm = WindowManager::get();
    std::vector<WindowInfo> out;
    for (Window* w : wm.allWindows()) {
        // The desktop is left out, and a window directly on it gets a null parent, so readers of
        // the list never meet a handle that is not in it.
        if (w->isDesktop) continue;
        out.push_back({w->handle, wm.isTopLevel(w) ? nullptr : w->parent->handle,
                       w->owner ? w->owner->handle : nullptr, w->cls ? w->cls->name : "", w->text,
                       w->style, w->exStyle, wm.screenRect(w), wm.clientScreenRect(w),
                       (w->style & WS_VISIBLE) != 0, !(w->style & WS_DISABLED),
                       (w->style & WS_MINIMIZE) != 0, (w->style & WS_MAXIMIZE) != 0,
                       GetActiveWindow() == w->handle, wm.focus() == w->handle});
    }
    return out;
}

std::vector<HWND> taskbarWindows() {
    std::vector<HWND> out;
    for (Window* w : WindowManager::get().topLevelWindows()) {
        if (!(w->style & WS_VISIBLE)) continue;
        // WS_EX_APPWINDOW forces an entry even for an owned or tool window; without it a window
        // must have no owner and not be a tool window.
        if ((w->exStyle & WS_EX_APPWINDOW) || (!w->owner && !(w->exStyle & WS_EX_TOOLWINDOW)))
            out.push_back(w->handle);
    }
    return out;
}

HWND findWindowNamed(std::string_view name) {
    Window* w = user32::findNamedWindow(WindowManager::get(), name);
    return w ? w->handle : nullptr;
}

std::vector<TimerInfo> timers() {
    std::vector<TimerInfo> out;
    for (const auto& t : WindowManager::get().timers())
        out.push_back({t.hwnd, t.id, t.periodMs, t.dueUs});
    return out;
}

std::vector<MSG> queuedMessages() {
    // A copy of the posted queue only. A quit request is kept as a flag by postQuit, so it does
    // not show up here.
    const auto& q = WindowManager::get().posted();
    return {q.begin(), q.end()};
}

} // namespace standin::user32
