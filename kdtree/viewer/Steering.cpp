/*
 * Defines the shared cursor and picking state, which starts with the cursor shown and nothing
 * picked.
 */
#include "Steering.h"

HCURSOR g_CursorIcon = nullptr;
int g_CursorHotspotX = 0, g_CursorHotspotY = 0;
int32_t g_CursorX = 0, g_CursorY = 0;
int g_ShowCursor = 1;
uint32_t g_PickedVertexIndex = 0;
int g_TrianglePicked = 0;
int g_Rotating = 0;
int g_Dragging = 0;
D3DVERTEX PickedTriangle[3];
int g_SkipFirstDrag = 1;
int g_DragDirection = 0;
