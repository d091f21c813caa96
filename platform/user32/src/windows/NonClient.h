#pragma once
// The non-client area the window manager draws: frame, caption with its buttons, menu bar.
#include <sdk/Region.h>
#include "WindowManager.h"

namespace standin::user32 {

Frame nonClientFrame(const Window& w, bool topLevel);
// The client rectangle of a window rectangle (both in the parent's coordinates).
RECT defaultClientRect(const Window& w, bool topLevel, const RECT& windowRect);
// What lies at the screen point: HTCLIENT, HTCAPTION, HTCLOSE, the borders, ...
LRESULT hitTest(WindowManager& wm, const Window* w, POINT screen);
// A caption button (HTCLOSE, HTMAXBUTTON, HTMINBUTTON) or the system menu box (HTSYSMENU) of
// the window in screen coordinates; empty when the window has none.
RECT captionPart(WindowManager& wm, const Window* w, int part);

// Draws the frame of w within region (screen coordinates).
void paintFrame(WindowManager& wm, Window* w, const sdk::Region& region);
// Fills region of the desktop with its background colour (not while a program that holds the
// display exclusively has the focus).
void paintDesktop(WindowManager& wm, const sdk::Region& region);
// Fills region of the GDI surface with rgb.
void fillRegion(machine::Display& display, const sdk::Region& region, uint32_t rgb);

} // namespace standin::user32
