// user32's start-up on a machine: each layer above windows adds its system classes, in the order
// that gives them their atoms, and the menus hand the window manager the menu bar's hooks.
#include "controls/Controls.h"
#include "dialogs/Dialogs.h"
#include "menus/MenuBar.h"
#include "windows/Start.h"

namespace standin::user32 {

void start(WindowManager& wm) {
    startControls(wm);
    startMenus(wm);
    startDialogs(wm);
}

} // namespace standin::user32
