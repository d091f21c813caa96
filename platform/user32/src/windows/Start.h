#pragma once
// user32's start-up on a machine: the window manager, once made, calls it to have the layers
// above windows add their system classes and hooks. Start.cpp, above every layer, defines it.
namespace standin::user32 {

class WindowManager;

void start(WindowManager& wm);

// The script's steps of the windows layer, registered by user32's start-up at process start.
void registerWindowSteps();
void registerQueueSteps();
void registerPaintSteps();
void registerPointerSteps();

} // namespace standin::user32
