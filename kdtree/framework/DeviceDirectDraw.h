#pragma once
// The DirectDraw object behind a 3D device.
#include <d3d.h>

// The DirectDraw object that created the device's render target, with a reference for the
// caller; null for a null device or when the target or its creator cannot be had.
LPDIRECTDRAW4 Device_GetDirectDraw(LPDIRECT3DDEVICE3 device);
