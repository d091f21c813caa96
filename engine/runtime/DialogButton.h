#pragma once
// A push button over the platform's button: a click, the Enter key when it is the default
// button, or Escape when it is the cancel button, fires OnClick.
#include <vcl/Controls.h>

class TDialogButton : public vcl::TWinControl {
public:
    explicit TDialogButton(vcl::TComponent* AOwner);

    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }

    void Dispatch(vcl::TMessage& Message) override;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;

private:
    bool FDefault = false;
    bool FCancel = false;
};
