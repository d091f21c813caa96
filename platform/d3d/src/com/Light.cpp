/*
 * Keeps one light record and gives it out as it was set, or converted for the rasteriser. SetLight
 * stores a record only once its size and type have passed, so light_ is either empty or a point or
 * directional light. shining relies on that when it takes a light that is not a point light as
 * directional.
 */
#include "com/Light.h"

#include "com/RecordSizes.h"

namespace standin::d3d {

HRESULT WINAPI Light::SetLight(LPD3DLIGHT2 lpLight) {
    if (!sizeOk("IDirect3DLight::SetLight", lpLight)) return DDERR_INVALIDPARAMS;
    if (lpLight->dltType != D3DLIGHT_POINT && lpLight->dltType != D3DLIGHT_DIRECTIONAL)
        return DDERR_INVALIDPARAMS;
    light_ = *lpLight;
    return D3D_OK;
}

HRESULT WINAPI Light::GetLight(LPD3DLIGHT2 lpLight) {
    if (!sizeOk("IDirect3DLight::GetLight", lpLight)) return DDERR_INVALIDPARAMS;
    if (!light_) return DDERR_INVALIDPARAMS;
    *lpLight = *light_;
    return D3D_OK;
}

// An inactive light yields nothing, just like one never set, so clearing D3DLIGHT_ACTIVE turns a
// light off while it stays in a viewport's list.
std::optional<raster::Light> Light::shining() const {
    if (!light_ || !(light_->dwFlags & D3DLIGHT_ACTIVE)) return std::nullopt;
    const D3DLIGHT2& l = *light_;
    raster::Light out;
    out.type =
        l.dltType == D3DLIGHT_POINT ? raster::LightType::Point : raster::LightType::Directional;
    out.colour = {l.dcvColor.r, l.dcvColor.g, l.dcvColor.b, l.dcvColor.a};
    out.position = {l.dvPosition.x, l.dvPosition.y, l.dvPosition.z};
    out.direction = {l.dvDirection.x, l.dvDirection.y, l.dvDirection.z};
    out.range = l.dvRange;
    out.attenuation0 = l.dvAttenuation0;
    out.attenuation1 = l.dvAttenuation1;
    out.attenuation2 = l.dvAttenuation2;
    return out;
}

} // namespace standin::d3d
