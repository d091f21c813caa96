#pragma once
// The menu bar of a top-level window: where its items lie, how it is drawn, and the menu loop
// that tracks it (with its pop-up menus).
#include <windows.h>

#include <vector>

namespace standin::user32 {

class WindowManager;

// The window manager's hooks (windows/MenuBarHooks.h).
HMENU loadClassMenu(HINSTANCE instance, LPCSTR name);
void paintMenuBar(HWND hwnd, HMENU menu, const RECT& bar);
void trackMenuBar(HWND hwnd, HMENU menu, bool fromMouse, POINT at, WPARAM key);

constexpr const char* kMenuPopupClass = "#32768";
LRESULT CALLBACK menuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers the pop-up menus' class and hands the window manager the bar's hooks (user32's
// start-up).
void startMenus(WindowManager& wm);

// The bar (screen coordinates; empty for a window without a menu) and its items' rectangles.
RECT menuBarRect(HWND hwnd);
std::vector<RECT> menuBarItems(HMENU menu, const RECT& bar);
void repaintMenuBar(HWND hwnd);

// The bar item the menu loop of hwnd marks (-1: none) and whether its pop-up is open.
struct BarMark {
    int item = -1;
    bool open = false;
};
BarMark barMarkOf(HWND hwnd);

} // namespace standin::user32
