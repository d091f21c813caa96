#pragma once
// A look at the window manager for tests and the input script: the window tree, the taskbar,
// timers and the queue.
#include <winuser.h>

#include <string>
#include <string_view>
#include <vector>

namespace standin::user32 {

struct WindowInfo {
    HWND hwnd;
    HWND parent; // null for top-level windows
    HWND owner;
    std::string className;
    std::string caption;
    DWORD style;
    DWORD exStyle;
    RECT windowRect; // screen coordinates
    RECT clientRect; // screen coordinates
    bool visible;    // WS_VISIBLE
    bool enabled;
    bool iconic;
    bool zoomed;
    bool active;
    bool focus;
};

// Every window, parents before children, front before back.
std::vector<WindowInfo> windowTree();
// The windows the taskbar shows: visible top-level windows with WS_EX_APPWINDOW, or unowned
// ones without WS_EX_TOOLWINDOW.
std::vector<HWND> taskbarWindows();
// A window by caption (exactly, without regard to case) or by "class=<name>", top-level
// windows first; "#<id>" or a number names a child window by its control id. Null: none.
HWND findWindowNamed(std::string_view name);

struct TimerInfo {
    HWND hwnd;
    UINT_PTR id;
    uint32_t periodMs;
    uint64_t dueUs;
};
std::vector<TimerInfo> timers();
// The posted and input messages waiting, in order.
std::vector<MSG> queuedMessages();

} // namespace standin::user32
