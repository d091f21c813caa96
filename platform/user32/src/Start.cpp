// user32's start-ups. At process start each layer registers its script steps. On a machine each
// layer above windows adds its system classes, in the order that gives them their atoms, and the
// menus hand the window manager the menu bar's hooks.
#include "controls/Controls.h"
#include "dialogs/Dialogs.h"
#include "menus/MenuBar.h"
#include "menus/Menus.h"
#include "windows/Start.h"

#include <user32/Startup.h>

namespace standin::user32 {

void start() {
    registerWindowSteps();
    registerQueueSteps();
    registerPaintSteps();
    registerPointerSteps();
    registerComboBoxSteps();
    registerDialogSteps();
    registerMessageBoxSteps();
    registerMenuSteps();
}

void start(WindowManager& wm) {
    startControls(wm);
    startMenus(wm);
    startDialogs(wm);
}

} // namespace standin::user32
