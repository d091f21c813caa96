/*
 * Wraps the platform's push button: its click notification and the form's dialog keys both end in
 * Click, which passes the modal result to the form before the inherited click runs.
 */
#include "vcl/StdCtrls.h"

namespace standin::vcl {

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    // The platform's button reports its clicks itself (BN_CLICKED).
    FControlStyle.Exclude(csClickEvents);
    FControlStyle.Exclude(csCaptureMouse);
    SetTabStop(true);
    SetBounds(Left(), Top(), 75, 25);
}

void TButton::SetDefault(bool Value) {
    if (Value == FDefault) return;
    FDefault = Value;
    // A window that exists is restyled by message; otherwise CreateParams applies FDefault when
    // the window is made.
    if (HandleAllocated())
        SendMessageA(Handle(), BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "BUTTON");
    Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::Click() {
    // Set first, so whatever the inherited Click runs can still change the form's result.
    if (FModalResult != mrNone)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TWinControl::Click();
}

void TButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED) Click();
        return;
    case CM_DIALOGKEY:
        // Enter presses the default button and Escape the cancel button, if visible and enabled.
        // Result 1 marks the key as used.
        if (((Message.WParam == VK_RETURN && FDefault) ||
             (Message.WParam == VK_ESCAPE && FCancel)) &&
            Visible() && Enabled()) {
            Click();
            Message.Result = 1;
        }
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}

} // namespace standin::vcl
