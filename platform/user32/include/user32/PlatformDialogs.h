#pragma once
// Dialogs the platform lays out itself (message boxes, the file dialogs): laid out in pixels,
// made with their controls and run modally until EndDialog.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace standin::user32 {

// A dialog laid out in pixels of its client area.
struct DialogControl {
    std::string className;
    std::string text;
    int id = -1;
    DWORD style = 0; // WS_CHILD is added
    DWORD exStyle = 0;
    RECT rect{};
};

struct DialogLayout {
    std::string name; // for records: "#147", "message box", ...
    std::string caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    SIZE client{};
    std::optional<POINT> position; // the window's screen position; none: centred
    HFONT font = nullptr;          // null: the default GUI font
    bool ownsFont = false;         // the dialog deletes it when it goes
    std::vector<DialogControl> controls;
    int focusId = 0; // the control that gets the focus first (0: the first tab stop)
};

// Creates the dialog window and its controls, then sends WM_INITDIALOG; shows it when its style
// has WS_VISIBLE. Null when a control cannot be made or the procedure destroyed the dialog.
HWND createDialog(const DialogLayout& layout, HINSTANCE instance, HWND owner, DLGPROC proc,
                  LPARAM param);

// Runs hwnd as a modal dialog until EndDialog: the owner's window is disabled meanwhile, every
// message of the thread is dispatched. Before each message turn() may act on an answer of the
// script (and say so); when nobody can answer, unanswered() must end it. The dialog is
// destroyed afterwards; the result is EndDialog's.
struct ModalHooks {
    std::function<bool(HWND)> turn;
    std::function<void(HWND)> unanswered;
};
INT_PTR runModal(HWND dialog, HWND owner, const ModalHooks& hooks);

} // namespace standin::user32
