#pragma once
// user32's start-up on a machine: the window manager, once made, calls it to have the layers
// above windows add their system classes and hooks. Start.cpp, above every layer, defines it.
namespace standin::user32 {

class WindowManager;

void start(WindowManager& wm);

} // namespace standin::user32
