// Invalidation and painting: update regions per window, WM_PAINT made lazily by the queue,
// BeginPaint/EndPaint validating, the default erase with the class brush.
#include "Paint.h"
#include "Start.h"

#include "windows/GdiBridge.h"

#include <gdi/DisplayDump.h>
#include <user32/WindowRegion.h>

namespace standin::user32 {

// Moves the stored client rectangle to the origin: (4,41)-(196,96) becomes (0,0)-(192,55).
RECT clientArea(const Window* w) {
    return {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

// The region is cut to the client area, and false means nothing was left of it. A pending erase is
// kept when a later call does not ask for one, so invalidating without erase cannot cancel an
// earlier request.
bool invalidateClient(WindowManager&, Window* w, const sdk::Region* region, bool erase) {
    if (!w || w->isDesktop) return false;
    sdk::Region add = region ? *region : sdk::Region(clientArea(w));
    add.intersect(clientArea(w));
    if (add.empty()) return false;
    w->update.add(add);
    w->erasePending = w->erasePending || erase;
    return true;
}

namespace {

// Screen rectangles a paint DC of w may draw on: the visible part of its update region.
std::vector<RECT> paintClip(WindowManager& wm, const Window* w) {
    // The update region is kept in client coordinates and the visible region in screen
    // coordinates, so the copy is shifted by the client origin before the two are intersected.
    sdk::Region clip = w->update;
    const RECT client = wm.clientScreenRect(w);
    clip.offset(client.left, client.top);
    clip.intersect(wm.visibleRegion(w, true));
    return clip.rects();
}

} // namespace

// The update region stays as it is, so WM_PAINT still follows. Only the erase flag changes, and a
// handler that returns 0 leaves it set for BeginPaint to try again.
void eraseNow(WindowManager& wm, Window* w) {
    if (!w->erasePending || w->update.empty()) return;
    if (const HDC dc = openWindowDC(w->handle, WindowArea::Client, paintClip(wm, w))) {
        w->erasePending = wm.send(w, WM_ERASEBKGND, WPARAM(dc), 0) == 0;
        closeWindowDC(dc);
    }
}

namespace {

sdk::Region regionOf(const Window* w, const RECT* rect) {
    return rect ? sdk::Region(*rect) : sdk::Region(clientArea(w));
}

// rect applies to w alone, as it is in that window's client coordinates. The children below are
// invalidated whole, down to the last level.
void invalidateTree(WindowManager& wm, Window* w, const RECT* rect, bool erase, bool children) {
    const sdk::Region r = regionOf(w, rect);
    invalidateClient(wm, w, &r, erase);
    if (!children) return;
    for (Window* c : w->children) invalidateTree(wm, c, nullptr, erase, true);
}

void validateTree(Window* w, const RECT* rect, bool children) {
    if (rect)
        w->update.subtract(*rect);
    else
        w->update.clear();
    // The erase flag belongs to the update region: it is dropped once nothing is left to paint,
    // and kept while a part remains after a partial validation.
    if (w->update.empty()) w->erasePending = false;
    if (!children) return;
    for (Window* c : w->children) validateTree(c, nullptr, true);
}

// Sends WM_PAINT directly, ahead of anything waiting in the queue, and only to windows that are
// shown and have something to paint.
void updateTree(WindowManager& wm, Window* w, bool children) {
    if (!w->update.empty() && wm.shown(w)) wm.send(w, WM_PAINT, 0, 0);
    // The WM_PAINT handler may have destroyed the window, in which case its children are left
    // alone.
    if (!children || !w->alive) return;
    // The list is copied because a child's paint handler may add or remove windows during the
    // loop.
    const auto kids = w->children;
    for (Window* c : kids) updateTree(wm, c, true);
}

// dump window "<caption>" <file.bmp>: the client area of the window as a 24-bit BMP.
constexpr machine::Step g_dumpWindow("dump window", [](machine::Machine& m,
                                                         const machine::ScriptLine& line,
                                                         machine::StepState&) {
    // The four words are "dump", "window", the caption and the file, hence the indices 2 and 3
    // below.
    line.expectWords(4, "dump window \"<caption>\" <file.bmp>");
    const HWND hwnd = FindWindowA(nullptr, line.words[2].c_str());
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hwnd);
    if (!w) throw machine::ScriptError("there is no window " + machine::quoted(line.words[2]));
    // The pixels are read from the display at the client's place on the screen; the window is not
    // asked to paint itself.
    const RECT r = wm.clientScreenRect(w);
    if (!gdi::writeDisplayBmp(line.words[3], m.display(), r.left, r.top, r.right - r.left,
                              r.bottom - r.top))
        throw machine::ScriptError("cannot write " + line.words[3]);
    return machine::StepResult::Done;
});

} // namespace

void registerPaintSteps() {
    machine::registerProgramWindowSteps({g_dumpWindow});
}

} // namespace standin::user32

using standin::sdk::Region;
using standin::user32::Window;
using standin::user32::WindowManager;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    WindowManager& wm = WindowManager::get();
    if (!hWnd) {
        // The whole screen: every window, with its frame.
        for (Window* w : wm.allWindows()) {
            if (w->isDesktop) continue;
            wm.repaintFrame(w);
            standin::user32::invalidateClient(wm, w, nullptr, bErase != FALSE);
        }
        return TRUE;
    }
    Window* w = wm.find(hWnd);
    if (!w) return FALSE;
    // A null lpRect becomes the whole client area here. A rectangle that lies outside the client
    // adds nothing, yet the call still returns TRUE.
    const Region r = standin::user32::regionOf(w, lpRect);
    standin::user32::invalidateClient(wm, w, &r, bErase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
    Window* w = WindowManager::get().find(hWnd);
    if (!w) return FALSE;
    standin::user32::validateTree(w, lpRect, false);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w) return FALSE;
    // The bounds are read before the erase, because eraseNow runs the window procedure, which may
    // change the update region. The return value reflects the region after it.
    const RECT bounds = w->update.bounds();
    if (lpRect) *lpRect = bounds;
    if (bErase) standin::user32::eraseNow(wm, w);
    return w->update.empty() ? FALSE : TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w) return FALSE;
    standin::user32::updateTree(wm, w, false);
    return TRUE;
}

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN, UINT flags) {
    WindowManager& wm = WindowManager::get();
    Window* w = hWnd ? wm.find(hWnd) : wm.desktop();
    if (!w) return FALSE;
    // RDW_NOCHILDREN wins when both child flags are given.
    const bool children = (flags & RDW_ALLCHILDREN) && !(flags & RDW_NOCHILDREN);
    if (flags & RDW_INVALIDATE) {
        if (flags & RDW_FRAME) wm.repaintFrame(w);
        // The desktop takes no update region of its own (invalidateClient refuses it), so
        // invalidating it with RDW_ALLCHILDREN means invalidating each window on it, whole and
        // with erase.
        if (!w->isDesktop)
            standin::user32::invalidateTree(wm, w, lprcUpdate, (flags & RDW_ERASE) != 0, children);
        else if (children)
            for (Window* c : w->children) standin::user32::invalidateTree(wm, c, nullptr, true, true);
    }
    // Validation comes after invalidation and before the update, so with all three flags
    // RDW_UPDATENOW paints only what is still invalid at that point.
    if (flags & RDW_VALIDATE) standin::user32::validateTree(w, lprcUpdate, children);
    if (flags & RDW_UPDATENOW) standin::user32::updateTree(wm, w, children || w->isDesktop);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    WindowManager& wm = WindowManager::get();
    Window* w = wm.find(hWnd);
    if (!w || !lpPaint) return nullptr;
    *lpPaint = PAINTSTRUCT{};
    // The clip, the erase flag and the bounds must be taken before the update region is cleared,
    // since all of them describe what this paint covers.
    const std::vector<RECT> clip = standin::user32::paintClip(wm, w);
    const bool erase = w->erasePending;
    lpPaint->rcPaint = w->update.bounds();
    // Clearing here, not in EndPaint, ends the stream of WM_PAINT messages and lets anything
    // invalidated while the program paints count towards the next one.
    w->update.clear();
    w->erasePending = false;
    const HDC dc = standin::user32::openWindowDC(hWnd, standin::user32::WindowArea::Client, clip);
    lpPaint->hdc = dc;
    lpPaint->fErase = erase;
    // fErase ends up TRUE only if the erase is still to be done by the program: the handler
    // returned 0, or there was no DC to erase with.
    if (erase && dc) lpPaint->fErase = wm.send(w, WM_ERASEBKGND, WPARAM(dc), 0) == 0;
    return dc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* lpPaint) {
    // The update region was already cleared by BeginPaint, so only the DC is left to close.
    if (lpPaint && lpPaint->hdc) standin::user32::closeWindowDC(lpPaint->hdc);
    return TRUE;
}

// Window DCs draw on what of the window is visible; the screen's DC (NULL) on the whole screen.
HDC WINAPI GetDC(HWND hWnd) {
    // A null handle is allowed and stands for the screen; a handle that names no window gets no
    // DC.
    if (hWnd && !WindowManager::get().find(hWnd)) return nullptr;
    return standin::user32::openWindowDC(hWnd, standin::user32::WindowArea::Client,
                                       standin::user32::visibleRegion(hWnd, standin::user32::WindowArea::Client));
}

HDC WINAPI GetWindowDC(HWND hWnd) {
    if (hWnd && !WindowManager::get().find(hWnd)) return nullptr;
    return standin::user32::openWindowDC(hWnd, standin::user32::WindowArea::Whole,
                                       standin::user32::visibleRegion(hWnd, standin::user32::WindowArea::Whole));
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
    return standin::user32::closeWindowDC(hDC) ? 1 : 0;
}

namespace standin::user32 {

// An unknown window gives an empty list, while a null handle gives the full desktop rectangle.
std::vector<RECT> visibleRegion(HWND hwnd, WindowArea area) {
    WindowManager& wm = WindowManager::get();
    if (!hwnd) return {wm.screenRect(wm.desktop())};
    Window* w = wm.find(hwnd);
    if (!w) return {};
    return wm.visibleRegion(w, area == WindowArea::Client).rects();
}

POINT areaOrigin(HWND hwnd, WindowArea area) {
    WindowManager& wm = WindowManager::get();
    Window* w = hwnd ? wm.find(hwnd) : wm.desktop();
    if (!w) return {0, 0};
    const RECT r = area == WindowArea::Client ? wm.clientScreenRect(w) : wm.screenRect(w);
    return {r.left, r.top};
}

machine::PixelBuffer desktopSurface() {
    return WindowManager::get().machine().display().gdiSurface();
}

uint64_t windowLayoutVersion() {
    return WindowManager::get().layoutVersion();
}

void broadcastPaletteChanged(HWND cause) {
    WindowManager& wm = WindowManager::get();
    // Only 8-bit modes show colours through a palette, so in other depths there is nothing to
    // announce.
    if (wm.machine().display().mode().bitsPerPixel != 8) return;
    const auto windows = wm.topLevelWindows();
    for (Window* w : windows) wm.send(w, WM_PALETTECHANGED, WPARAM(cause), 0);
}

} // namespace standin::user32
