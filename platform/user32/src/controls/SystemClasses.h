#pragma once
// The window classes every program finds registered: the standard controls, the menu pop-up
// and the dialog class. The window manager adds them when it starts.
namespace standin::user32 {
class WindowManager;
}

namespace standin::user32 {

void addSystemClasses(standin::user32::WindowManager& wm);

} // namespace standin::user32
