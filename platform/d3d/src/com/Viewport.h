#pragma once
#include "com/ComObject.h"

#include <d3d.h>
#include <d3d/raster/Lighting.h>
#include <d3d/raster/Viewport.h>

#include <optional>
#include <vector>

namespace standin::d3d {

class Device;
class Light;

// A viewport: its rectangle and clip volume, its lights; holds references on its lights.
class Viewport final : public ComObject<IDirect3DViewport3> {
public:
    Viewport() : ComObject(IID_IDirect3DViewport3, "IDirect3DViewport3") {}
    ~Viewport() override;

    HRESULT WINAPI SetBackground(D3DMATERIALHANDLE hMat) override;
    HRESULT WINAPI Clear(DWORD dwCount, LPD3DRECT lpRects, DWORD dwFlags) override;
    HRESULT WINAPI AddLight(LPDIRECT3DLIGHT lpDirect3DLight) override;
    HRESULT WINAPI DeleteLight(LPDIRECT3DLIGHT lpDirect3DLight) override;
    HRESULT WINAPI GetViewport2(LPD3DVIEWPORT2 lpData) override;
    HRESULT WINAPI SetViewport2(LPD3DVIEWPORT2 lpData) override;
    HRESULT WINAPI Clear2(DWORD dwCount, LPD3DRECT lpRects, DWORD dwFlags, D3DCOLOR dwColor,
                          D3DVALUE dvZ, DWORD dwStencil) override;

    // The device the viewport was added to, or null.
    Device* device() const { return device_; }
    void attach(Device* device) { device_ = device; }
    // The viewport as the rasteriser maps it; nothing before SetViewport2.
    std::optional<raster::Viewport> mapping() const;
    std::vector<raster::Light> lights() const;

private:
    Device* device_ = nullptr;
    std::optional<D3DVIEWPORT2> data_;
    std::vector<Light*> lights_;
    D3DMATERIALHANDLE background_ = 0;
};

} // namespace standin::d3d
