/*
 * Goes from the device to its render target and from there to the DirectDraw object.
 */
#include "DeviceDirectDraw.h"

LPDIRECTDRAW4 Device_GetDirectDraw(LPDIRECT3DDEVICE3 device) {
    if (!device) return nullptr;
    LPDIRECTDRAWSURFACE4 target = nullptr;
    if (FAILED(device->GetRenderTarget(&target))) return nullptr;
    LPVOID directDraw = nullptr;
    const HRESULT result = target->GetDDInterface(&directDraw);
    // GetRenderTarget added a reference, which is given back whether or not the query succeeded.
    target->Release();
    if (FAILED(result)) return nullptr;
    return static_cast<LPDIRECTDRAW4>(directDraw);
}
