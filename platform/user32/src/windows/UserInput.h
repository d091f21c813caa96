#pragma once
#include "WindowManager.h"

#include <memory>

namespace standin::user32 {

// Turns the machine's keyboard and mouse into posted input messages.
std::unique_ptr<machine::InputSink> makeInputSink(WindowManager& wm);

} // namespace standin::user32
