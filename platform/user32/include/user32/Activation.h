#pragma once
// Listeners to the program's activation: layers whose objects follow the active window (the
// foreground input devices) hear of every change.
#include <windef.h>

#include <functional>

namespace standin::user32 {

// Called each time the active window of the current machine changes, after the change
// (GetActiveWindow gives the new window; null when the program is no longer active) and before
// the newly active window receives its activation messages. A listener sends no messages.
int addActivationListener(std::function<void(HWND active)> listener);
void removeActivationListener(int id);

} // namespace standin::user32
