#pragma once
#include "WindowManager.h"

namespace standin::user32 {

// Adds region (client coordinates; null: the whole client area) to the window's update region;
// erase asks for WM_ERASEBKGND at the next BeginPaint. Child windows are not touched. True when
// the region added to the update region.
bool invalidateClient(WindowManager& wm, Window* w, const sdk::Region* region, bool erase);
// Erases the update region now when an erase is due (WM_ERASEBKGND on a DC clipped to it); an
// erase the window declines stays due.
void eraseNow(WindowManager& wm, Window* w);
// The window's whole client rectangle in client coordinates.
RECT clientArea(const Window* w);

} // namespace standin::user32
