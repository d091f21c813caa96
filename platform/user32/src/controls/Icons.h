#pragma once
// Icons: the system's (drawn by the platform) and the ones programs register as resources.
#include <windows.h>

namespace standin::user32 {

constexpr int kIconSize = 32;

// Draws the icon with its top-left corner at (x, y), 32 x 32 pixels; FALSE for no icon.
BOOL paintIcon(HDC dc, int x, int y, HICON icon);

} // namespace standin::user32
