#pragma once
// Names that the class library gives its controls, so that the input script finds a control by
// its name as well as by its caption or id ("click control "SaveBtn"").
#include <windef.h>

#include <functional>
#include <string>
#include <string_view>

namespace standin::user32 {

// Where a named control is now: true with its screen rectangle while it is shown.
using ControlPlace = std::function<bool(RECT& screenRect)>;

// Gives the control (any address that stands for it) a name; an empty name forgets it.
void nameControl(const void* control, std::string name, ControlPlace place);
// The screen rectangle of a shown control of that name (compared without regard to case).
bool namedControlPlace(std::string_view name, RECT& screenRect);

} // namespace standin::user32
