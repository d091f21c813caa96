#pragma once
#include "WindowManager.h"

namespace standin::user32 {

// Adds region (client coordinates; null: the whole client area) to the window's update region;
// erase asks for WM_ERASEBKGND at the next BeginPaint. Child windows are not touched.
void invalidateClient(WindowManager& wm, Window* w, const Region* region, bool erase);
// The window's whole client rectangle in client coordinates.
RECT clientArea(const Window* w);

} // namespace standin::user32
