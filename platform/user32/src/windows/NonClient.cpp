/*
 * Splits a window's rectangle into border, caption, menu bar and client area, paints what
 * surrounds the client and tells which part a screen point hits. Style bits become thicknesses
 * first, and rectangles are derived from those. The hit test and the painting both ask
 * WindowManager::frameOf for the thicknesses and share captionPart, so a click on a button lands
 * where the button was drawn. Fills go straight into the display's surface through fillRegion,
 * while the caption text and the menu bar are drawn elsewhere. The menu bar hooks are the only
 * state kept here; until they are set, the bar's room is reserved but nothing is drawn in it.
 */
#include "NonClient.h"

#include "windows/GdiBridge.h"

#include "MenuBarHooks.h"

#include <algorithm>
#include <cstring>

namespace standin::user32 {
namespace {

// Colours of the plain look (0x00RRGGBB).
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kShadow = 0x404040;
constexpr uint32_t kActiveCaption = 0x000080;
constexpr uint32_t kInactiveCaption = 0x808080;
constexpr uint32_t kGlyph = 0x000000;

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
// How far along an edge, from the corner, the border still sizes both ways.
constexpr int kResizeCorner = 16;

// Its function pointers are null until setMenuBarHooks runs, so each one must be tested before it
// is called.
MenuBarHooks g_menuBarHooks;

RECT captionRect(WindowManager& wm, const Window* w) {
    const Frame f = wm.frameOf(w);
    const RECT r = wm.screenRect(w);
    return {r.left + f.border, r.top + f.border, r.right - f.border, r.top + f.border + f.caption};
}

// Works on a copy of clip, so one clip region can serve a whole series of fills.
void fillRect(machine::Display& display, const sdk::Region& clip, const RECT& r, uint32_t rgb) {
    sdk::Region part = clip;
    part.intersect(r);
    fillRegion(display, part, rgb);
}

void paintButton(machine::Display& display, const sdk::Region& clip, const RECT& b, int part) {
    fillRect(display, clip, b, kFace);
    fillRect(display, clip, {b.left, b.bottom - 1, b.right, b.bottom}, kShadow);
    fillRect(display, clip, {b.right - 1, b.top, b.right, b.bottom}, kShadow);
    // The glyphs are placed around the button's centre. A close button at (378,56)-(394,70) has
    // its centre at (386,63), and its cross runs over x 383 to 389 and y 60 to 66.
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    switch (part) {
    case HTCLOSE:
        for (int d = -3; d <= 3; ++d) {
            fillRect(display, clip, {cx + d, cy + d, cx + d + 1, cy + d + 1}, kGlyph);
            fillRect(display, clip, {cx + d, cy - d, cx + d + 1, cy - d + 1}, kGlyph);
        }
        break;
    case HTMAXBUTTON:
        // The box is 8 by 8 pixels, its top edge two pixels thick to suggest a caption.
        fillRect(display, clip, {cx - 4, cy - 4, cx + 4, cy - 2}, kGlyph);
        fillRect(display, clip, {cx - 4, cy + 3, cx + 4, cy + 4}, kGlyph);
        fillRect(display, clip, {cx - 4, cy - 4, cx - 3, cy + 4}, kGlyph);
        fillRect(display, clip, {cx + 3, cy - 4, cx + 4, cy + 4}, kGlyph);
        break;
    case HTMINBUTTON:
        fillRect(display, clip, {cx - 4, cy + 2, cx + 3, cy + 4}, kGlyph);
        break;
    default:
        break;
    }
}

} // namespace

Frame nonClientFrame(const Window& w, bool topLevel) {
    Frame f;
    if (w.isDesktop) return f;
    // The tests run from the thickest border to the thinnest and the first match wins, because a
    // sizable window often carries the thinner border styles as well.
    if (w.style & WS_THICKFRAME)
        f.border = 4;
    else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME))
        f.border = 3;
    else if (w.style & WS_BORDER)
        f.border = 1;
    if (w.exStyle & WS_EX_CLIENTEDGE) f.border += 2;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present. Testing for
    // a nonzero result would give a caption to a window with just a thin border.
    if ((w.style & WS_CAPTION) == WS_CAPTION) f.caption = (w.exStyle & WS_EX_TOOLWINDOW) ? 15 : 18;
    // In a child window menuOrId is the control's id, not a menu, so a nonzero value must not
    // reserve room for a bar.
    if (topLevel && !(w.style & WS_CHILD) && w.menuOrId != 0) f.menu = menuBarHeight;
    return f;
}

RECT defaultClientRect(const Window& w, bool topLevel, const RECT& r) {
    // A minimised window has an empty client area at its top left corner.
    if (w.style & WS_MINIMIZE) return {r.left, r.top, r.left, r.top};
    const Frame f = nonClientFrame(w, topLevel);
    // With border 4, caption 18 and menu bar 19, the window (0,0)-(200,100) gets the client
    // (4,41)-(196,96).
    RECT c{r.left + f.border, r.top + f.border + f.caption + f.menu, r.right - f.border,
           r.bottom - f.border};
    // A window smaller than its own frame would come out with right before left. At width 6 and
    // border 4 the sides are 4 and 2, so right is raised to 4 and the client is empty, not
    // inverted.
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    return c;
}

// Buttons are counted in slots from the right end of the caption, 18 pixels apart. For a caption
// (104,54)-(396,72) the close button is (378,56)-(394,70), the maximise button starts at x 360 and
// the minimise button at x 342. Either size style brings both size buttons.
RECT captionPart(WindowManager& wm, const Window* w, int part) {
    if (!(w->style & WS_SYSMENU) || wm.frameOf(w).caption == 0) return {0, 0, 0, 0};
    const RECT cap = captionRect(wm, w);
    const int top = cap.top + (cap.bottom - cap.top - kButtonHeight) / 2;
    const bool sizeButtons =
        (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0 && !(w->exStyle & WS_EX_TOOLWINDOW);
    auto button = [&](int slot) {
        const int right = cap.right - 2 - slot * (kButtonWidth + 2);
        return RECT{right - kButtonWidth, top, right, top + kButtonHeight};
    };
    switch (part) {
    case HTCLOSE:
        return button(0);
    case HTMAXBUTTON:
        return sizeButtons ? button(1) : RECT{0, 0, 0, 0};
    case HTMINBUTTON:
        return sizeButtons ? button(2) : RECT{0, 0, 0, 0};
    case HTSYSMENU:
        return {cap.left + 1, top, cap.left + 1 + kButtonWidth, top + kButtonHeight};
    default:
        return {0, 0, 0, 0};
    }
}

LRESULT hitTest(WindowManager& wm, const Window* w, POINT p) {
    const RECT r = wm.screenRect(w);
    if (!sdk::contains(r, p)) return HTNOWHERE;
    if (sdk::contains(wm.clientScreenRect(w), p)) return HTCLIENT;
    // The buttons lie inside the caption, so they are tested before it. Absent ones come back as
    // empty rectangles and match nothing.
    for (int part : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTSYSMENU})
        if (sdk::contains(captionPart(wm, w, part), p)) return part;
    const Frame f = wm.frameOf(w);
    if (sdk::contains(captionRect(wm, w), p)) return HTCAPTION;
    if (f.menu && p.y >= r.top + f.border + f.caption &&
        p.y < r.top + f.border + f.caption + f.menu)
        return HTMENU;
    // Only a sizable window in its normal state has edges to drag; otherwise the border is inert.
    if (!(w->style & WS_THICKFRAME) || (w->style & (WS_MAXIMIZE | WS_MINIMIZE))) return HTBORDER;
    const bool left = p.x < r.left + f.border, right = p.x >= r.right - f.border;
    const bool top = p.y < r.top + f.border, bottom = p.y >= r.bottom - f.border;
    const bool nearLeft = p.x < r.left + kResizeCorner, nearRight = p.x >= r.right - kResizeCorner;
    const bool nearTop = p.y < r.top + kResizeCorner, nearBottom = p.y >= r.bottom - kResizeCorner;
    // A corner reaches 16 pixels along both edges that meet there. With the window's corner at
    // (100,50) and border 4, the point (110,51) gives HTTOPLEFT while (120,51) gives HTTOP.
    // Corners must come before the plain edges, which would otherwise claim these points.
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return HTBORDER;
}

void fillRegion(machine::Display& display, const sdk::Region& region, uint32_t rgb) {
    if (region.empty()) return;
    const machine::PixelBuffer surface = display.gdiSurface();
    const uint32_t raw = display.rawColour(rgb);
    const RECT screen{0, 0, surface.width, surface.height};
    const int bytes = surface.format.bytesPerPixel();
    for (const RECT& part : region.rects()) {
        // Clipping to the surface keeps the pixel writes inside its memory when a window hangs
        // over the edge of the screen.
        const RECT r = sdk::intersection(part, screen);
        if (sdk::isEmpty(r)) continue;
        uint8_t* first = surface.row(r.top);
        // Only the top row is converted pixel by pixel; the rows below are byte copies of it,
        // which holds for any pixel size.
        for (int x = r.left; x < r.right; ++x) machine::writePixel(surface.format, first, x, raw);
        const size_t span = size_t(r.right - r.left) * size_t(bytes);
        for (int y = r.top + 1; y < r.bottom; ++y)
            std::memcpy(surface.row(y) + size_t(r.left) * bytes, first + size_t(r.left) * bytes,
                        span);
    }
    display.markChanged();
}

void paintDesktop(WindowManager& wm, const sdk::Region& region) {
    machine::Display& display = wm.machine().display();
    // An exclusive owner with the focus holds the whole screen.
    if ((display.exclusive() && display.focused()) || region.empty()) return;
    fillRegion(display, region,
               uint32_t(wm.machine().profile().number("desktop.background", 0x008080)));
}

void paintFrame(WindowManager& wm, Window* w, const sdk::Region& region) {
    if (region.empty()) return;
    const Frame f = wm.frameOf(w);
    if (f.border == 0 && f.caption == 0 && f.menu == 0) return;
    machine::Display& display = wm.machine().display();
    const RECT r = wm.screenRect(w);
    // Everything in region is covered with the face colour first, so the caller must leave out any
    // client pixels that are to survive.
    fillRegion(display, region, kFace);
    if (f.border > 0) {
        fillRect(display, region, {r.left, r.top, r.right, r.top + 1}, kShadow);
        fillRect(display, region, {r.left, r.bottom - 1, r.right, r.bottom}, kShadow);
        fillRect(display, region, {r.left, r.top, r.left + 1, r.bottom}, kShadow);
        fillRect(display, region, {r.right - 1, r.top, r.right, r.bottom}, kShadow);
    }
    if (f.caption > 0) {
        const bool active = w->captionActive;
        const RECT cap = captionRect(wm, w);
        fillRect(display, region, cap, active ? kActiveCaption : kInactiveCaption);
        for (int part : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
            const RECT b = captionPart(wm, w, part);
            if (!sdk::isEmpty(b)) paintButton(display, region, b, part);
        }
        // The caption text is clipped to the part of region inside the caption, so it cannot spill
        // over the border or into areas that are not being repainted.
        sdk::Region textClip = region;
        textClip.intersect(cap);
        drawCaptionText(w->handle, cap, textClip.rects(), active);
    }
    if (f.menu > 0 && g_menuBarHooks.paint) {
        const RECT bar{r.left + f.border, r.top + f.border + f.caption, r.right - f.border,
                       r.top + f.border + f.caption + f.menu};
        g_menuBarHooks.paint(w->handle, reinterpret_cast<HMENU>(w->menuOrId), bar);
    }
}

} // namespace standin::user32

namespace standin::user32 {

// Replaces the whole set at once: a hook left null in hooks is switched off, even if it was set
// before.
void setMenuBarHooks(const MenuBarHooks& hooks) {
    user32::g_menuBarHooks = hooks;
}

const MenuBarHooks& menuBarHooks() {
    return user32::g_menuBarHooks;
}

} // namespace standin::user32
