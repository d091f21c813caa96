// The standard controls' window classes, which every program finds registered.
#include "Controls.h"

#include "windows/SystemClasses.h"

#include <commctrl.h>

namespace standin::user32 {

// The combo classes need CS_DBLCLKS because their procedures handle WM_LBUTTONDBLCLK as a press.
// COMBOBOX also redraws whole when resized, since its button sits at the right edge and would
// otherwise leave its old picture behind.
void startControls(WindowManager& wm) {
    addSystemClasses(
        wm,
        {
            {"BUTTON", buttonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, 0},
            {"STATIC", staticProc, CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, 0},
            {"EDIT", editProc, CS_DBLCLKS, 0, IDC_IBEAM, 0},
            {"LISTBOX", listBoxProc, CS_DBLCLKS, 0, IDC_ARROW, 0},
            {"COMBOBOX", comboBoxProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, 0},
            {kComboListClass, comboListProc, CS_DBLCLKS | CS_SAVEBITS, 0, IDC_ARROW, 0},
            {TOOLBARCLASSNAME, toolbarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, 0},
        });
}

} // namespace standin::user32
