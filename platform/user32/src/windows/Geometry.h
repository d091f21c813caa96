#pragma once
#include "WindowManager.h"

#include <optional>
#include <string_view>

namespace standin::user32 {

// The window's sizes as WM_GETMINMAXINFO gives them (the message is sent).
MINMAXINFO minMaxInfo(WindowManager& wm, Window* w);
// SetWindowPos: WM_WINDOWPOSCHANGING, the change, the activation of a top-level window (without
// SWP_NOACTIVATE), what the change exposed repainted, then WM_WINDOWPOSCHANGED only when
// something changed. newStyle (minimising, maximising, restoring) takes effect with the change;
// SWP_STATECHANGED marks such a change.
BOOL setWindowPos(WindowManager& wm, Window* w, HWND after, int x, int y, int cx, int cy,
                  UINT flags, std::optional<DWORD> newStyle = std::nullopt);
// WM_SIZE with the window's state and client size.
void reportSize(WindowManager& wm, Window* w);
// WM_MOVE with the client origin in the parent's client coordinates.
void reportMove(WindowManager& wm, Window* w);
// The deepest shown window at the screen point (disabled child windows are passed over).
Window* windowAt(WindowManager& wm, POINT screen);
// A window by caption, "class=<name>" or control id (see standin::user32::findWindowNamed).
Window* findNamedWindow(WindowManager& wm, std::string_view name);

} // namespace standin::user32
