/*
 * Chains handlers in front of a control's message method. Each hook keeps the method it displaced
 * and passes it to its handler, which may call on down the chain. A list of live hooks lets them
 * be destroyed in any order, but the control must outlive them.
 */
#include "ControlSubClass.h"

#include <algorithm>
#include <vector>

using namespace standin::vcl;

namespace {

// Every live hook, so that one leaving the middle of a control's chain can mend it.
std::vector<TControlSubClass*>& liveHooks() {
    static std::vector<TControlSubClass*> hooks;
    return hooks;
}

} // namespace

TControlSubClass::TControlSubClass(TControl* Control, TSubClassHandler Handler)
    : FControl(Control), FOldWindowProc(Control->WindowProc()), FHandler(Handler) {
    FControl->SetWindowProc(ownWindowProc());
    liveHooks().push_back(this);
}

TControlSubClass::~TControlSubClass() {
    auto& hooks = liveHooks();
    hooks.erase(std::find(hooks.begin(), hooks.end(), this));
    TWndMethod own = ownWindowProc();
    if (FControl->WindowProc() == own) {
        FControl->SetWindowProc(FOldWindowProc);
        return;
    }
    // With hooks A then B on one control, destroying A finds B's method in the control, so B takes
    // over A's saved method and no longer calls A.
    for (TControlSubClass* newer : hooks)
        if (newer->FControl == FControl && newer->FOldWindowProc == own)
            newer->FOldWindowProc = FOldWindowProc;
}

TWndMethod TControlSubClass::ownWindowProc() {
    return Bind<&TControlSubClass::WindowProc>(this);
}

void TControlSubClass::WindowProc(TMessage& Message) {
    FHandler(Message, FOldWindowProc);
}
