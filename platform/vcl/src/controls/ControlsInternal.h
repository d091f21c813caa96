#pragma once
// What the control classes share behind their header: the windows bound to controls, and the
// windowless control that holds the mouse.
#include "vcl/Controls.h"

namespace standin::vcl {

// Which control each window belongs to.
class WindowBindings {
public:
    // The procedure of every control's window class: finds the control (binding the window
    // being made to its control on its first message) and gives it the message.
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The message through the control's WindowProc; an exception a handler lets out goes to
    // the application's exception handling. The message's Result.
    static LRESULT dispatch(TWinControl* control, UINT msg, WPARAM wParam, LPARAM lParam);
    // The control whose window CreateWindowExA is making now.
    static void setCreating(TWinControl* control);
    static TWinControl* find(HWND hwnd);
    static void unbind(HWND hwnd);
};

namespace detail {

// The windowless control that captured the mouse on the current machine (its parent's window
// holds the capture).
TControl*& captureControl();

} // namespace detail

} // namespace standin::vcl
