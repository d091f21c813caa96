#pragma once

namespace standin::user32 {

// user32's start-up at process start: the script's steps on windows, input, controls, dialogs,
// message boxes and menus.
void start();

} // namespace standin::user32
