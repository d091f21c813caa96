#pragma once
// The main window's process-wide state: whether the viewer is active, ready to render, windowed
// or holds unsaved changes, and the render choice.
#include <windows.h>

#include <cstdint>

// The render choice as a ".3d" file stores it.
struct RenderModes {
    int32_t fillMode; // 1 point, 2 wireframe, 3 solid, 4 textured
    int32_t cullMode; // 1 none, 2 clockwise, 3 counter-clockwise
};

extern HINSTANCE g_Instance;
extern HWND g_MainWindow;
extern int g_Active;
extern int g_Ready;
extern int g_Windowed;
extern int g_Modified;
extern RECT g_WindowRect;
extern int g_FillModeItem; // the checked fill item
extern int g_CullModeItem; // the checked culling item
extern int g_WantDefaultScene;
extern int g_Maximized;
extern int g_RecenterCursor;
extern RenderModes* g_RenderModes;
