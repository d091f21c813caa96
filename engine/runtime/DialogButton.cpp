/*
 * Wraps the system BUTTON class and turns both its click notification and the dialog keys into
 * Click.
 */
#include "DialogButton.h"

using namespace vcl;

TDialogButton::TDialogButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
    // Clicks come from the button's own notification.
    FControlStyle.Exclude(csClickEvents);
}

void TDialogButton::SetDefault(bool Value) {
    if (Value == FDefault) return;
    FDefault = Value;
    // Without a window the flag is enough, since CreateParams picks the style from it later.
    if (FHandle) SendMessageA(FHandle, BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TDialogButton::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "BUTTON");
    Params.Style |= WS_TABSTOP | (FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void TDialogButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED) {
            Click();
            return;
        }
        break;
    case CM_DIALOGKEY:
        if ((Message.WParam == VK_RETURN && FDefault) || (Message.WParam == VK_ESCAPE && FCancel)) {
            // A disabled or hidden button does not click and leaves Result alone, yet the matching
            // key still stops here instead of reaching the inherited Dispatch.
            if (Enabled() && Visible()) {
                Click();
                Message.Result = 1;
            }
            return;
        }
        break;
    }
    TWinControl::Dispatch(Message);
}
