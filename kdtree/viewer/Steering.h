#pragma once
// The software cursor and what the mouse is doing with the scene: the triangle picked under the
// cursor, rotating the view or dragging the triangle.
#include <d3d.h>

#include <cstdint>

extern HCURSOR g_CursorIcon;
extern int g_CursorHotspotX, g_CursorHotspotY;
// Client pixels in a window, render-target pixels in full screen.
extern int32_t g_CursorX, g_CursorY;
extern int g_ShowCursor;
// The first model vertex of the picked triangle: 0, 3, ... 33.
extern uint32_t g_PickedVertexIndex;
extern int g_TrianglePicked;
extern int g_Rotating;
extern int g_Dragging;
// The picked triangle's corners as last drawn.
extern D3DVERTEX PickedTriangle[3];
// The first drag frame of a run moves nothing.
extern int g_SkipFirstDrag;
// -1, 0 or +1: the sign of the last drag step, kept from frame to frame.
extern int g_DragDirection;
