/*
 * Builds the popup window of a game screen and keeps the taskbar in step with how many such forms
 * live. The constructor and destructor share one counter: going from 2 to 1 changes nothing, going
 * from 1 to 0 gives the application window its button back. Dispatch takes out system commands
 * before the base form sees them.
 */
#include "GameForm.h"

using namespace standin::vcl;

namespace {

int g_gameForms = 0;

void changeApplicationToolWindow(bool on) {
    HWND app = Application->Handle();
    LONG_PTR style = GetWindowLongA(app, GWL_EXSTYLE);
    style = on ? (style | WS_EX_TOOLWINDOW) : (style & ~LONG_PTR(WS_EX_TOOLWINDOW));
    SetWindowLongA(app, GWL_EXSTYLE, style);
}

} // namespace

TGameForm::TGameForm(TComponent* AOwner) : TForm(AOwner) {
    ++g_gameForms;
    changeApplicationToolWindow(true);
}

TGameForm::~TGameForm() {
    if (--g_gameForms == 0) changeApplicationToolWindow(false);
}

int TGameForm::Count() {
    return g_gameForms;
}

void TGameForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    Params.Style |= WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU;
    Params.ExStyle |= WS_EX_APPWINDOW;
}

void TGameForm::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_SYSCOMMAND)
        WMSysCommand(Message);
    else
        TForm::Dispatch(Message);
}

void TGameForm::WMSysCommand(TMessage& Message) {
    // The low four bits carry the platform's own detail (how the command was given).
    if ((Message.WParam & 0xFFF0) == SC_MINIMIZE) {
        // Minimizing bypasses TForm::Dispatch: 0xF022 masked gives 0xF020, SC_MINIMIZE. The
        // window's default handling runs first, then the form's state follows.
        DefaultHandler(Message);
        SetWindowState(wsMinimized);
    } else {
        TForm::Dispatch(Message);
    }
}
