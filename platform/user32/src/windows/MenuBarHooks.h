#pragma once
// The menu bar of top-level windows. The window manager leaves room for it (menuBarHeight) and
// hands the bar to the menus, whose start-up sets these hooks: they load class menus, draw the bar
// and track it.
#include <windef.h>

namespace standin::user32 {

constexpr int menuBarHeight = 19;

struct MenuBarHooks {
    // The menu a class names (its lpszMenuName, a resource number or a name), or null.
    HMENU (*loadClassMenu)(HINSTANCE instance, LPCSTR name) = nullptr;
    // Draws the bar of hwnd into its screen rectangle bar.
    void (*paint)(HWND hwnd, HMENU menu, const RECT& bar) = nullptr;
    // Runs the menu loop: from a click on the bar at the screen point at (SC_MOUSEMENU), or
    // from the keyboard with the key (SC_KEYMENU; 0 for Alt or F10 alone).
    void (*track)(HWND hwnd, HMENU menu, bool fromMouse, POINT at, WPARAM key) = nullptr;
};

void setMenuBarHooks(const MenuBarHooks& hooks);
const MenuBarHooks& menuBarHooks();

} // namespace standin::user32
