#pragma once
// One frame of the scene: the model in grey, the revealed split planes in red and the triangle
// under the cursor in yellow.
#include <d3d.h>

// 0, also when the scene could not begin; E_FAIL.
HRESULT App_Render(LPDIRECT3DDEVICE3 device, LPDIRECT3DVIEWPORT3 viewport, const RECT& rect);
// The model triangle under the cursor nearest the viewer, by its first vertex; false for none.
// The pick buffer holds the model as the device transforms it.
bool App_PickTriangle(LPDIRECT3DDEVICE3 device, uint32_t& first);
