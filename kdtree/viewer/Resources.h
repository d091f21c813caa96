#pragma once
// The viewer's resources: the main menu, the accelerators, the About box, the device dialog and
// the program's icon.
#include <windows.h>

void RegisterViewerResources(HINSTANCE module);
