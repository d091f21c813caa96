#pragma once
#include <windef.h>

namespace standin::user32 {

// Tells the activation listeners that the active window is now active (null: none).
void activationChanged(HWND active);

} // namespace standin::user32
