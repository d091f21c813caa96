/*
 * Fills the window manager's class list from one table, then installs the menu bar's hooks. Each
 * row ties a class name to its window procedure, style, extra bytes, cursor and background. The
 * rows must be in the list before a program creates a window of one of these classes.
 */
#include "SystemClasses.h"

#include <user32/Dialogs.h>
#include "menus/MenuBar.h"
#include "windows/WindowManager.h"
#include <user32/Controls.h>

#include <commctrl.h>
#include <user32/MenuBar.h>

namespace standin::user32 {

void addSystemClasses(standin::user32::WindowManager& wm) {
    struct Entry {
        const char* name;
        WNDPROC proc;
        UINT style;
        int windowExtraBytes;
        LPCSTR cursor;
        int background; // a system colour + 1, or 0
    };
    const Entry entries[] = {
        {"BUTTON", buttonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, 0},
        {"STATIC", staticProc, CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, 0},
        {"EDIT", editProc, CS_DBLCLKS, 0, IDC_IBEAM, 0},
        {"LISTBOX", listBoxProc, CS_DBLCLKS, 0, IDC_ARROW, 0},
        {"COMBOBOX", comboBoxProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, 0},
        {kComboListClass, comboListProc, CS_DBLCLKS | CS_SAVEBITS, 0, IDC_ARROW, 0},
        {TOOLBARCLASSNAME, toolbarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, 0},
        {kMenuPopupClass, menuPopupProc, CS_SAVEBITS, 0, IDC_ARROW, 0},
        {kDialogClass, dialogWindowProc, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA, IDC_ARROW,
         COLOR_BTNFACE + 1},
    };
    // Atoms are handed out in table order, BUTTON 0x8001, STATIC 0x8002 and so on, so a row put in
    // the middle changes those after it.
    ATOM atom = 0x8001;
    for (const Entry& e : entries) {
        auto c = std::make_unique<standin::user32::WindowClass>();
        c->name = e.name;
        c->atom = atom++;
        // CS_GLOBALCLASS makes the class available to every module of the process.
        c->style = e.style | CS_GLOBALCLASS;
        c->proc = e.proc;
        c->windowExtraBytes = e.windowExtraBytes;
        c->cursor = LoadCursorA(nullptr, e.cursor);
        // Takes off the 1 that lets 0 stand for no brush.
        c->background = e.background ? HBRUSH(GetSysColorBrush(e.background - 1)) : nullptr;
        wm.classes().push_back(std::move(c));
    }
    MenuBarHooks hooks;
    hooks.loadClassMenu = loadClassMenu;
    hooks.paint = paintMenuBar;
    hooks.track = trackMenuBar;
    setMenuBarHooks(hooks);
}

} // namespace standin::user32
