#pragma once
// The frame the message loop renders whenever its queue is empty.
#include <windows.h>

// While the viewer is active and ready: the input read (consecutive failures reported once), the
// frame, then the box of an ended reveal. A failed frame destroys the window.
void RenderWhenIdle(HWND window);
