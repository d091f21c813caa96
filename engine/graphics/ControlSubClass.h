#pragma once
// A handler put in front of a control's message method (its replaceable WindowProc).
#include <vcl/Controls.h>

// Receives every message of the control with the method that was in place before the hook; it
// decides whether and when that method runs.
using TSubClassHandler =
    vcl::TMethodEvent<void(vcl::TMessage& Message, vcl::TWndMethod OldWindowProc)>;

class TControlSubClass : public vcl::TObject {
public:
    // Saves Control's WindowProc and puts the hook's own in its place.
    TControlSubClass(vcl::TControl* Control, TSubClassHandler Handler);
    // Takes the hook out of the control's chain, whichever hooks of the control went before:
    // the control, or the newer hook that called this one, gets OldWindowProc back.
    ~TControlSubClass() override;

    vcl::TControl* Control() const { return FControl; }
    vcl::TWndMethod OldWindowProc() const { return FOldWindowProc; }

private:
    void WindowProc(vcl::TMessage& Message);
    vcl::TWndMethod ownWindowProc();

    vcl::TControl* FControl;
    vcl::TWndMethod FOldWindowProc;
    TSubClassHandler FHandler;
};
