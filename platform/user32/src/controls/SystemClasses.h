#pragma once
// The window classes every program finds registered: the standard controls, the menu pop-up
// and the dialog class. The window manager adds them when it starts.
namespace standin::user {
class WindowManager;
}

namespace standin::ui {

void addSystemClasses(user::WindowManager& wm);

} // namespace standin::ui
