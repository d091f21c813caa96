/*
 * Defines the viewer's shared window state, starting windowed, inactive and not ready, with
 * wireframe fill and counter-clockwise culling.
 */
#include "ViewerState.h"

#include "ViewerIds.h"

HINSTANCE g_Instance = nullptr;
HWND g_MainWindow = nullptr;
int g_Active = 0;
int g_Ready = 0;
int g_Windowed = 1;
int g_Modified = 0;
RECT g_WindowRect{};
int g_FillModeItem = IDM_WIREFRAME;
int g_CullModeItem = IDM_CCWCULLING;
int g_WantDefaultScene = 1;
int g_Maximized = 0;
int g_RecenterCursor = 1;
RenderModes* g_RenderModes = nullptr;
