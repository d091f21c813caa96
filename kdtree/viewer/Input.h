#pragma once
// Steering by the keyboard (shared) and the mouse (exclusive while the viewer is active).
#include <windows.h>

// DirectInput and both devices: 0, or the first failure, after which nothing is kept.
HRESULT InitDirectInput(HWND window);
// Acquires both devices while the viewer is active, else unacquires them. 1 without devices.
int AcquireInputDevices(HWND window);
// Reads both devices into the camera input, the cursor and the dragged triangle: 0, also
// without devices; a failure code, with the camera input zeroed.
HRESULT ReadInputState(HWND window);
HRESULT ReleaseInputDevices();
// The cross cursor and its hot spot. 0.
HRESULT InitCursor();
// Moves the software cursor by the mouse's motion; it leaves the window past its client area.
void UpdateCursorPosition(HWND window, int dx, int dy);
// One frame of dragging the picked triangle by the mouse's horizontal motion.
void DragPickedTriangle(int dx);
