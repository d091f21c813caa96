#pragma once
// A handler put in front of a control's message method (its replaceable WindowProc).
#include <vcl/Controls.h>

// Receives every message of the control with the method that was in place before the hook; it
// decides whether and when that method runs.
using TSubClassHandler = standin::vcl::TMethodEvent<void(standin::vcl::TMessage& Message,
                                                         standin::vcl::TWndMethod OldWindowProc)>;

class TControlSubClass : public standin::vcl::TObject {
public:
    // Saves Control's WindowProc and puts the hook's own in its place.
    TControlSubClass(standin::vcl::TControl* Control, TSubClassHandler Handler);
    // Takes the hook out of the control's chain, whichever hooks of the control went before:
    // the control, or the newer hook that called this one, gets OldWindowProc back.
    ~TControlSubClass() override;

    standin::vcl::TControl* Control() const { return FControl; }
    standin::vcl::TWndMethod OldWindowProc() const { return FOldWindowProc; }

private:
    void WindowProc(standin::vcl::TMessage& Message);
    standin::vcl::TWndMethod ownWindowProc();

    standin::vcl::TControl* FControl;
    standin::vcl::TWndMethod FOldWindowProc;
    TSubClassHandler FHandler;
};
