#pragma once
// The dialog manager: dialogs made from templates or laid out by the platform itself (message
// boxes, the file dialog), their default window procedure, keyboard navigation and the modal
// loop.
#include <user32/PlatformDialogs.h>
#include <user32/Resources.h>
#include <windows.h>

#include <string>

namespace standin::user32 {

class WindowManager;

constexpr const char* kDialogClass = "#32770";
LRESULT CALLBACK dialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Registers the dialog class (user32's start-up).
void startDialogs(WindowManager& wm);
// The script's waits for dialogs and message boxes (user32's start-up).
void registerDialogSteps();
void registerMessageBoxSteps();

// A template's dialog: its font made, dialog units turned into pixels of that font.
DialogLayout layoutOf(const DialogTemplate& t, std::string name, HWND owner);
// The horizontal and vertical base units of a font (the average character width and the
// character height), which make 4 and 8 dialog units.
SIZE baseUnitsOf(HFONT font);

// EndDialog was called for the dialog.
bool dialogEnded(HWND dialog);
// The name a dialog was opened under ("#147" for a template, or the platform's own name).
std::string dialogName(HWND dialog);

} // namespace standin::user32
