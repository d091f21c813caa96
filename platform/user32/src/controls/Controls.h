#pragma once
// The standard window classes the platform registers for every program, and what their
// procedures share.
#include <sdk/Rects.h>
#include <windows.h>

#include <optional>
#include <string_view>

namespace standin::user32 {

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK listBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK comboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK comboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK toolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The class of a combo box's dropped list.
constexpr const char* kComboListClass = "ComboLBox";

class WindowManager;
// Registers the controls' classes (user32's start-up).
void startControls(WindowManager& wm);
// The script's step on combo boxes (user32's start-up).
void registerComboBoxSteps();

// WM_COMMAND (low word the control's id, high word code, lParam the control) to its parent.
void notifyParent(HWND control, WORD code);

// The top-level window that holds hwnd (hwnd itself when it is one).
HWND topLevelOf(HWND hwnd);

// The messages every control answers alike: WM_SETFONT and WM_GETFONT keep font; with
// repaintOnChange, WM_SETTEXT (through the default procedure) and WM_ENABLE repaint the control.
// None for any other message.
std::optional<LRESULT> sharedControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                            HFONT& font, bool repaintOnChange);

// Copies s into a buffer of size bytes with its terminator, cut to fit; the bytes copied.
LRESULT copyText(std::string_view s, WPARAM size, LPARAM buffer);

// A point of a mouse message (client coordinates, signed).
inline POINT mousePoint(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace standin::user32
