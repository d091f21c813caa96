#pragma once
#include "windows/WindowData.h"

#include <windows.h>

#include <string>
#include <vector>

namespace standin::user32 {

struct DialogState {
    std::string name;
    HFONT font = nullptr;
    bool ownsFont = false;
    SIZE baseUnits{6, 13};
    std::vector<HWND> controls; // in tab order
    HWND focus = nullptr;       // the control to give the focus back to
    int defaultId = IDOK;
    bool modal = false;
    HWND disabledOwner = nullptr; // the owner a modal run disabled
    bool ended = false;
    INT_PTR result = 0;
};

WindowData<DialogState>& dialogStates();

// The first control that takes the focus by Tab (WS_TABSTOP, visible, enabled), else the first
// enabled control.
HWND firstTabStop(HWND dialog);
// Gives the focus to a control; an edit control gets its text selected as well.
void focusControl(HWND dialog, HWND control);

} // namespace standin::user32
