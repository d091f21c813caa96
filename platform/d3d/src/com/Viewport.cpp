/*
 * Holds a viewport's rectangle, clip volume, lights and background, and clears the device's
 * surfaces within that rectangle. Most of the work needs a device, set through attach: background
 * handles are looked up in it, and SetViewport2 and Clear2 fail without it. SetViewport2 must
 * succeed before Clear2 or mapping has a rectangle to work with.
 */
#include "com/Viewport.h"

#include "com/Device.h"
#include "com/Light.h"
#include "com/Material.h"
#include "com/RecordSizes.h"

#include <algorithm>

namespace standin::d3d {

Viewport::~Viewport() {
    for (Light* light : lights_) light->Release();
}

HRESULT WINAPI Viewport::SetBackground(D3DMATERIALHANDLE hMat) {
    if (!device_ || !device_->material(hMat)) return D3DERR_INVALIDMATERIALHANDLE;
    background_ = hMat;
    return D3D_OK;
}

HRESULT WINAPI Viewport::Clear(DWORD dwCount, LPD3DRECT lpRects, DWORD dwFlags) {
    // The handle is looked up at every clear, so a later change to the material's diffuse colour
    // shows. With no device or no such material the colour is 0.
    Material* background = device_ ? device_->material(background_) : nullptr;
    return Clear2(dwCount, lpRects, dwFlags, background ? background->diffuseColour() : 0, 1.0f, 0);
}

HRESULT WINAPI Viewport::AddLight(LPDIRECT3DLIGHT lpDirect3DLight) {
    auto* light = dynamic_cast<Light*>(lpDirect3DLight);
    if (!light) return DDERR_INVALIDOBJECT;
    // A light is listed at most once, so one AddRef here is matched by one Release in DeleteLight
    // or the destructor.
    if (std::find(lights_.begin(), lights_.end(), light) != lights_.end())
        return DDERR_INVALIDPARAMS;
    light->AddRef();
    lights_.push_back(light);
    return D3D_OK;
}

HRESULT WINAPI Viewport::DeleteLight(LPDIRECT3DLIGHT lpDirect3DLight) {
    // An object that is not a Light casts to null, which AddLight never lists, so it is refused
    // like a light that was not added.
    auto at = std::find(lights_.begin(), lights_.end(), dynamic_cast<Light*>(lpDirect3DLight));
    if (at == lights_.end()) return DDERR_INVALIDPARAMS;
    Light* light = *at;
    lights_.erase(at);
    light->Release();
    return D3D_OK;
}

HRESULT WINAPI Viewport::GetViewport2(LPD3DVIEWPORT2 lpData) {
    if (!sizeOk("IDirect3DViewport3::GetViewport2", lpData)) return DDERR_INVALIDPARAMS;
    if (!data_) return D3DERR_VIEWPORTDATANOTSET;
    *lpData = *data_;
    return D3D_OK;
}

HRESULT WINAPI Viewport::SetViewport2(LPD3DVIEWPORT2 lpData) {
    if (!sizeOk("IDirect3DViewport3::SetViewport2", lpData)) return DDERR_INVALIDPARAMS;
    if (auto failed = fault("SetViewport2")) return *failed;
    if (!device_) return D3DERR_VIEWPORTHASNODEVICE;
    const D3DVIEWPORT2& v = *lpData;
    if (v.dwWidth == 0 || v.dwHeight == 0 || v.dvClipWidth == 0 || v.dvClipHeight == 0 ||
        v.dwX > 0x7FFFFFFF - v.dwWidth || v.dwY > 0x7FFFFFFF - v.dwHeight)
        return DDERR_INVALIDPARAMS;
    // Reached only when all checks pass, so a refused record leaves the former viewport in force.
    data_ = v;
    return D3D_OK;
}

HRESULT WINAPI Viewport::Clear2(DWORD dwCount, LPD3DRECT lpRects, DWORD dwFlags, D3DCOLOR dwColor,
                                D3DVALUE dvZ, DWORD) {
    if (!device_) return D3DERR_VIEWPORTHASNODEVICE;
    if (!data_) return D3DERR_VIEWPORTDATANOTSET;
    // A count of zero needs no rectangles and clears nothing, though a missing depth buffer or
    // lost target is still reported.
    if (dwCount > 0 && !lpRects) return DDERR_INVALIDPARAMS;
    if (dwFlags & ~DWORD(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER)) return DDERR_INVALIDPARAMS;
    const std::optional<raster::DepthBuffer> depth = device_->depthBuffer();
    // The surfaces are checked before the loop, so a failing call leaves no rectangle half
    // cleared, and depth is known to be there when the loop uses it.
    if ((dwFlags & D3DCLEAR_ZBUFFER) && !depth) return D3DERR_ZBUFFER_NOTPRESENT;
    const std::optional<raster::RenderTarget> target = device_->renderTarget();
    if (!target) return DDERR_SURFACELOST;
    const raster::Rect area{int(data_->dwX), int(data_->dwY), int(data_->dwX + data_->dwWidth),
                            int(data_->dwY + data_->dwHeight)};
    for (DWORD i = 0; i < dwCount; ++i) {
        const D3DRECT& r = lpRects[i];
        // Rectangles are in target coordinates, not relative to the viewport: with a viewport
        // covering 10 to 110 both ways, a rectangle from 0 to 50 clears 10 to 50.
        const raster::Rect clipped = raster::intersect(area, {r.x1, r.y1, r.x2, r.y2});
        if (clipped.empty()) continue;
        if (dwFlags & D3DCLEAR_TARGET) raster::clearTarget(*target, clipped, dwColor);
        if (dwFlags & D3DCLEAR_ZBUFFER) raster::clearDepth(*depth, clipped, dvZ);
    }
    return D3D_OK;
}

std::optional<raster::Viewport> Viewport::mapping() const {
    if (!data_) return std::nullopt;
    const D3DVIEWPORT2& v = *data_;
    return raster::Viewport{int(v.dwX), int(v.dwY),    int(v.dwWidth), int(v.dwHeight), v.dvClipX,
                            v.dvClipY,  v.dvClipWidth, v.dvClipHeight, v.dvMinZ,        v.dvMaxZ};
}

// Lights keep the order in which they were added; those unset or inactive are left out.
std::vector<raster::Light> Viewport::lights() const {
    std::vector<raster::Light> out;
    for (const Light* light : lights_)
        if (auto shining = light->shining()) out.push_back(*shining);
    return out;
}

} // namespace standin::d3d
