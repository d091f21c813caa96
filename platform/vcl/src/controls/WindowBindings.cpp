/*
 * Routes window messages to the control that owns the window, through a table from window handle
 * to control kept for each machine. The control about to get a window is announced with
 * setCreating, and the first message of a still unknown window claims it. After that windowProc
 * finds the control in the table and dispatch hands it the message. WM_NCDESTROY, the last message
 * a window gets, ends the binding.
 */
#include "ControlsInternal.h"

#include "vcl/Forms.h"

#include <machine/PerMachine.h>
#include <machine/Script.h>

#include <unordered_map>

namespace standin::vcl {
namespace {

struct TBindings {
    std::unordered_map<HWND, TWinControl*> controls;
    TWinControl* creating = nullptr;
};

// The windows of each machine. Never freed: windows are destroyed while the program's statics
// are torn down.
machine::PerMachine<TBindings> g_bindings;

TBindings& bindings() {
    return g_bindings.get();
}

} // namespace

TWinControl* FindControl(HWND Handle) {
    return WindowBindings::find(Handle);
}

TWinControl* WindowBindings::find(HWND hwnd) {
    const auto& controls = bindings().controls;
    const auto it = controls.find(hwnd);
    return it == controls.end() ? nullptr : it->second;
}

void WindowBindings::setCreating(TWinControl* control) {
    bindings().creating = control;
}

// The control can outlive its window, so its handle and showing state are cleared before the entry
// goes. An unknown handle is ignored.
void WindowBindings::unbind(HWND hwnd) {
    auto& controls = bindings().controls;
    const auto it = controls.find(hwnd);
    if (it == controls.end()) return;
    it->second->FHandle = nullptr;
    it->second->FShowing = false;
    controls.erase(it);
}

LRESULT CALLBACK WindowBindings::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TBindings& b = bindings();
    TWinControl* control = find(hwnd);
    if (!control) {
        control = b.creating;
        if (!control) return DefWindowProcA(hwnd, msg, wParam, lParam);
        // Cleared before the message is handled, so that another window created meanwhile does not
        // claim the same control.
        b.creating = nullptr;
        b.controls[hwnd] = control;
        control->FHandle = hwnd;
    }
    const LRESULT result = dispatch(control, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) unbind(hwnd);
    return result;
}

// Script errors pass to the caller. Other exceptions go to the application, and the result set so
// far is still returned.
LRESULT WindowBindings::dispatch(TWinControl* control, UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message{msg, wParam, lParam, 0};
    try {
        if (const TWndMethod proc = control->WindowProc())
            proc(message);
        else
            control->DefaultHandler(message);
    } catch (const machine::ScriptError&) {
        throw;
    } catch (...) {
        Application->HandleException(control);
    }
    return message.Result;
}

} // namespace standin::vcl
