#pragma once
// The form that carries a game screen: its own taskbar button while it lives, a popup window
// without frame, and no deactivation handling.
#include <vcl/Forms.h>

class TGameForm : public standin::vcl::TForm {
public:
    // One more game form: the application window gets WS_EX_TOOLWINDOW, so the taskbar shows
    // the game forms' buttons instead of the application's.
    explicit TGameForm(standin::vcl::TComponent* AOwner);
    // The last game form gone: the application window loses WS_EX_TOOLWINDOW.
    ~TGameForm() override;

    void Dispatch(standin::vcl::TMessage& Message) override;

    // How many game forms live now.
    static int Count();

protected:
    void CreateParams(standin::vcl::TCreateParams& Params) override;
    // A game form neither fires OnDeactivate nor passes the deactivation on.
    void Deactivate() override {}

private:
    void WMSysCommand(standin::vcl::TMessage& Message);
};
