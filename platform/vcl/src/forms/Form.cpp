/*
 * Gives forms their window styles, showing, closing, activation and modal loop. Window messages
 * enter through Dispatch, which turns them into calls such as Close, setActive and showingChanged,
 * and these raise the form's events. Closing asks CloseQuery first, then lets DoClose choose the
 * action; a modal form leaves both to the loop in ShowModal. FWindowState, FActive and
 * FModalResult carry the state between messages.
 */
#include "vcl/Exceptions.h"
#include "vcl/Forms.h"

#include <machine/Script.h>

#include <algorithm>
#include <vector>

namespace standin::vcl {
namespace {

// An exception of a form's own event goes to the application; the form carries on.
template <class Call> void guarded(TObject* sender, Call call) {
    try {
        call();
    } catch (const machine::ScriptError&) {
        throw;
    } catch (...) {
        Application->HandleException(sender);
    }
}

// The windows a modal form has disabled. Those already disabled beforehand are not listed, so they
// stay disabled when the modal form ends.
struct TTaskWindows {
    HWND except;
    std::vector<HWND> disabled;
};

// Called for each top-level window; returning TRUE keeps the enumeration going.
BOOL CALLBACK disableTaskWindow(HWND hwnd, LPARAM param) {
    auto* windows = reinterpret_cast<TTaskWindows*>(param);
    if (hwnd != windows->except && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        EnableWindow(hwnd, FALSE);
        windows->disabled.push_back(hwnd);
    }
    return TRUE;
}

// A control counts as its own ancestor, and a null control has none.
bool isAncestorOf(TWinControl* ancestor, TControl* control) {
    for (; control; control = control->Parent())
        if (control == ancestor) return true;
    return false;
}

// The first control of the form, in the order the controls joined, that takes the focus.
TWinControl* firstTabStop(TWinControl* container) {
    for (int i = 0; i < container->ControlCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(container->Controls(i));
        // A container that cannot take the focus is passed over together with everything inside
        // it.
        if (!c || !c->CanFocus()) continue;
        if (c->TabStop()) return c;
        // A container that is no tab stop itself may still hold one, so its children are searched
        // before its next sibling.
        if (TWinControl* inner = firstTabStop(c)) return inner;
    }
    return nullptr;
}

} // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                     csDoubleClicks};
    SetVisible(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
}

// OnDestroy runs while the window and the form's fields still exist. The window is destroyed here
// rather than in a base destructor, so its last messages still find the form part of the object
// intact.
TCustomForm::~TCustomForm() {
    guarded(this, [&] {
        if (FOnDestroy) FOnDestroy(this);
    });
    DestroyHandle();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    // CreateParams turns the border into window styles, so a change takes effect through a new
    // window.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons) return;
    FBorderIcons = Value;
    RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (Value == FWindowState) return;
    FWindowState = Value;
    // While the form is hidden the state is just stored; CreateParams and showingChanged apply it
    // later.
    if (Showing())
        ShowWindow(FHandle, Value == wsMinimized   ? SW_MINIMIZE
                            : Value == wsMaximized ? SW_SHOWMAXIMIZED
                                                   : SW_SHOWNORMAL);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    FActiveControl = Control;
    // On an inactive form the control is remembered, and focusFirstControl gives it the focus at
    // activation.
    if (FActive && Control && Control->CanFocus()) Control->SetFocus();
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // A form is a top-level window owned by the application's window, so the child styles set by
    // the base class must go.
    Params.Style &= ~DWORD(WS_CHILD | WS_GROUP | WS_TABSTOP);
    Params.WndParent = Application->Handle();
    Params.WindowClass.style = CS_DBLCLKS;
    // Worked on as a copy: the border style limits which icons appear without changing the
    // property.
    TBorderIcons icons = FBorderIcons;
    switch (FBorderStyle) {
    case bsNone:
        Params.Style |= WS_POPUP;
        icons = {};
        break;
    case bsSingle:
    case bsToolWindow:
        Params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        // The product keeps icons found in both sets, so a dialog with system menu, minimize and
        // maximize is left with the system menu.
        icons = icons * TBorderIcons{biSystemMenu, biHelp};
        break;
    }
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) {
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        icons = icons * TBorderIcons{biSystemMenu};
    }
    if (icons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    if (icons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
    if (icons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    if (icons.Contains(biHelp)) Params.ExStyle |= WS_EX_CONTEXTHELP;
    if (FWindowState == wsMinimized) Params.Style |= WS_MINIMIZE;
    if (FWindowState == wsMaximized) Params.Style |= WS_MAXIMIZE;
}

// Without a window the size is computed from the styles it would get. Growing an empty rectangle
// yields the frame alone: edges at -4 and 4 make 8, so a form 320 wide has a client width of 312.
TRect TCustomForm::ClientRect() {
    if (HandleAllocated()) return TWinControl::ClientRect();
    TCreateParams params;
    CreateParams(params);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    return Rect(0, 0, std::max(Width() - RectWidth(frame), 0),
                std::max(Height() - RectHeight(frame), 0));
}

void TCustomForm::Show() {
    SetVisible(true);
    if (HandleAllocated()) SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Runs its own message loop until a modal result is accepted. The form must be hidden, enabled and
// not already modal.
TModalResult TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || FModal) throw EInvalidOperation(SCannotShowModal);
    // A mouse capture held by another window would keep taking the mouse from the modal form.
    if (const HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    FModal = true;
    HWND activeWindow = GetActiveWindow();
    // Handle creates the form's window if needed, so that the enumeration can leave it enabled.
    TTaskWindows windows{Handle(), {}};
    EnumWindows(disableTaskWindow, LPARAM(&windows));
    auto restore = [&] {
        // Enabled before the old window is activated, since a disabled window is no fit target for
        // activation.
        for (HWND hwnd : windows.disabled) EnableWindow(hwnd, TRUE);
        if (activeWindow) SetActiveWindow(activeWindow);
        FModal = false;
    };
    TModalResult result = mrNone;
    try {
        Show();
        // Reset after Show, so a result set by an OnShow handler does not end the loop.
        FModalResult = mrNone;
        do {
            guarded(this, [] { Application->HandleMessage(); });
            if (Application->Terminated()) {
                FModalResult = mrCancel;
            } else if (FModalResult != mrNone) {
                // Stays caNone when CloseQuery refuses; the result is then reset to mrNone and the
                // loop continues.
                TCloseAction action = caNone;
                if (CloseQuery()) {
                    action = caHide;
                    DoClose(action);
                }
                if (action == caNone) FModalResult = mrNone;
                // Release posts a message, so the form still exists for the rest of this method.
                if (action == caFree) Release();
            }
        } while (FModalResult == mrNone);
        result = FModalResult;
        // If the user has moved to another window meanwhile, activation is not pulled back to the
        // earlier one.
        if (GetActiveWindow() != FHandle) activeWindow = nullptr;
        Hide();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return result;
}

// A modal form just gets the result mrCancel, and the ShowModal loop does the asking. Otherwise
// any action but caNone ends the program when this is the main form, even caHide.
void TCustomForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (FOnCloseQuery) FOnCloseQuery(this, canClose);
    return canClose;
}

// Deletion waits for the posted message, so event handlers of the form that are still running can
// finish first.
void TCustomForm::Release() {
    PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::DoShow() {
    if (FOnShow) FOnShow(this);
}

void TCustomForm::DoHide() {
    if (FOnHide) FOnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (FOnClose) FOnClose(this, Action);
}

void TCustomForm::Activate() {
    if (FOnActivate) FOnActivate(this);
}

void TCustomForm::Deactivate() {
    if (FOnDeactivate) FOnDeactivate(this);
}

void TCustomForm::setActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    if (Value) {
        // The focus is placed before OnActivate, so a handler can still move it.
        focusFirstControl();
        Activate();
    } else {
        Deactivate();
    }
}

void TCustomForm::focusFirstControl() {
    TWinControl* target =
        FActiveControl && FActiveControl->CanFocus() ? FActiveControl : firstTabStop(this);
    if (target) target->SetFocus();
}

// Forgets the active control when Control is that control or contains it.
void TCustomForm::defocus(TWinControl* Control) {
    if (FActiveControl && isAncestorOf(Control, FActiveControl)) FActiveControl = nullptr;
}

void TCustomForm::showingChanged() {
    if (Showing()) {
        // OnShow runs before the form is centred and made visible, so a size set there counts. At
        // 320 by 240 on a screen of 1024 by 768 the corner lands at 352, 264.
        guarded(this, [&] { DoShow(); });
        if (FPosition == poScreenCenter || FPosition == poDesktopCenter)
            SetBounds((GetSystemMetrics(SM_CXSCREEN) - Width()) / 2,
                      (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2, Width(), Height());
        ShowWindow(FHandle, FWindowState == wsMinimized   ? SW_SHOWMINIMIZED
                            : FWindowState == wsMaximized ? SW_SHOWMAXIMIZED
                                                          : SW_SHOWNORMAL);
    } else {
        ShowWindow(FHandle, SW_HIDE);
        guarded(this, [&] { DoHide(); });
    }
}

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
        showingChanged();
        return;
    case WM_CLOSE:
        Close();
        return;
    case WM_ACTIVATE:
        // The default handling comes first, so that the focus chosen by setActive is the one that
        // stays.
        DefaultHandler(Message);
        setActive(LOWORD(Message.WParam) != WA_INACTIVE);
        return;
    case WM_SIZE:
        // Larger values report that some other window was maximized or restored, and say nothing
        // about this form.
        if (Message.WParam <= SIZE_MAXIMIZED)
            FWindowState = Message.WParam == SIZE_MINIMIZED   ? wsMinimized
                           : Message.WParam == SIZE_MAXIMIZED ? wsMaximized
                                                              : wsNormal;
        TWinControl::Dispatch(Message);
        return;
    case WM_QUERYNEWPALETTE:
        Message.Result = PaletteChanged(true);
        return;
    case WM_PALETTECHANGED:
        // The message also reaches the window that caused it; answering its own change could set
        // off another.
        if (HWND(Message.WParam) != FHandle) PaletteChanged(false);
        return;
    case CM_RELEASE:
        // Nothing may touch the form after this, so the method returns at once.
        delete this;
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}

} // namespace standin::vcl
