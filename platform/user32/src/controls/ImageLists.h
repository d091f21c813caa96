#pragma once
#include <commctrl.h>

namespace standin::user32 {

// Draws image i with its transparent pixels left alone; disabled: as a grey relief, the way a
// disabled tool button shows it. FALSE for no such image.
BOOL drawImage(HIMAGELIST list, int i, HDC dc, int x, int y, bool disabled);

} // namespace standin::user32
