/*
 * Works out where the menu bar and its items lie, paints them, and hands the window manager the
 * functions that load, paint and track menus. Painting and hit testing both take their rectangles
 * from menuBarItems, so they agree on the positions. The highlight comes from the running menu
 * loop through barMarkOf, so a change of mark shows only after a repaint.
 */
#include "MenuBar.h"

#include "controls/AreaDC.h"
#include "controls/Draw.h"
#include "controls/LabelText.h"
#include "Menus.h"

#include "windows/MenuBarHooks.h"
#include "windows/SystemClasses.h"

namespace standin::user32 {
namespace {

constexpr int kItemPadding = 8;

} // namespace

RECT menuBarRect(HWND hwnd) {
    if (!GetMenu(hwnd)) return {0, 0, 0, 0};
    // The bar lies right above the client area, as wide as it.
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return {origin.x, origin.y - menuBarHeight, origin.x + client.right, origin.y};
}

// Gives one rectangle for each item in menu order, so an index here is also an index into the
// menu's items. An unknown menu gives an empty list.
std::vector<RECT> menuBarItems(HMENU menu, const RECT& bar) {
    std::vector<RECT> rects;
    const Menu* m = menuOf(menu);
    if (!m) return rects;
    const TextMeasure measure(nullptr);
    int x = bar.left + 2;
    for (const MenuItem& item : m->items) {
        // A text 30 wide makes an item 46 wide; the next one starts where it ends.
        const int width = measure.width(plainText(item.text)) + 2 * kItemPadding;
        rects.push_back({x, bar.top + 1, x + width, bar.bottom - 1});
        x += width;
    }
    return rects;
}

void paintMenuBar(HWND hwnd, HMENU menu, const RECT& bar) {
    const Menu* m = menuOf(menu);
    HDC dc = openAreaDC(hwnd, WindowArea::Whole, &bar);
    if (!dc || !m) {
        closeAreaDC(dc);
        return;
    }
    // The DC's origin is the window's corner; draw in screen terms shifted by it.
    const POINT origin = areaOrigin(hwnd, WindowArea::Whole);
    auto local = [&](RECT r) {
        OffsetRect(&r, -origin.x, -origin.y);
        return r;
    };
    HGDIOBJ oldFont = SelectObject(dc, fontOr(nullptr));
    fill(dc, local(bar), COLOR_MENU);
    // Without a menu loop on this window the mark is -1, which equals no index.
    const BarMark mark = barMarkOf(hwnd);
    const auto rects = menuBarItems(menu, bar);
    for (size_t i = 0; i < rects.size(); ++i) {
        const MenuItem& item = m->items[i];
        const RECT r = local(rects[i]);
        const bool marked = int(i) == mark.item;
        if (marked) fill(dc, r, COLOR_HIGHLIGHT);
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        const std::string label(labelOf(item.text));
        if (item.state & (MF_GRAYED | MF_DISABLED))
            disabledText(dc, label, r, format);
        else
            text(dc, label, r, format, marked ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    }
    // The DC's former font goes back before the DC is closed.
    SelectObject(dc, oldFont);
    closeAreaDC(dc);
}

void repaintMenuBar(HWND hwnd) {
    const HMENU menu = GetMenu(hwnd);
    const RECT bar = menuBarRect(hwnd);
    if (menu && !IsRectEmpty(&bar)) paintMenuBar(hwnd, menu, bar);
}

void startMenus(WindowManager& wm) {
    addSystemClasses(wm, {{kMenuPopupClass, menuPopupProc, CS_SAVEBITS, 0, IDC_ARROW, 0}});
    MenuBarHooks hooks;
    hooks.loadClassMenu = loadClassMenu;
    hooks.paint = paintMenuBar;
    hooks.track = trackMenuBar;
    setMenuBarHooks(hooks);
}

} // namespace standin::user32
