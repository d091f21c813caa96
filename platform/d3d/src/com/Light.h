#pragma once
#include "com/ComObject.h"

#include <d3d.h>
#include <d3d/raster/Lighting.h>

#include <optional>

namespace standin::d3d {

class Light final : public ComObject<IDirect3DLight> {
public:
    Light() : ComObject(IID_IDirect3DLight, "IDirect3DLight") {}

    HRESULT WINAPI SetLight(LPD3DLIGHT2 lpLight) override;
    HRESULT WINAPI GetLight(LPD3DLIGHT2 lpLight) override;

    // The light as the rasteriser takes it, when it is set and active.
    std::optional<raster::Light> shining() const;

private:
    std::optional<D3DLIGHT2> light_;
};

} // namespace standin::d3d
