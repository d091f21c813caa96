/*
 * Gives a DirectDraw surface its texture interface and describes its texels to the rasteriser.
 * createTexture reaches the surface through its D3DSurfaceAccess interface and passes that to the
 * new Texture. view asks the surface afresh on each call, so it must be called again after the
 * surface's palette or colour key changes.
 */
#include "com/Texture.h"

namespace standin::d3d {

std::optional<raster::TextureView> Texture::view() const {
    if (surface_->lost()) return std::nullopt;
    raster::TextureView view;
    view.texels = surface_->pixels();
    view.palette = surface_->palette();
    if (auto key = surface_->sourceColourKey())
        view.colourKey = raster::ColourKey{key->dwColorSpaceLowValue, key->dwColorSpaceHighValue};
    return view;
}

} // namespace standin::d3d

namespace standin::d3d {

D3DSurfaceAccess* surfaceAccess(IDirectDrawSurface4* surface) {
    if (!surface) return nullptr;
    LPVOID access = nullptr;
    if (FAILED(surface->QueryInterface(IID_StandinD3DSurfaceAccess, &access))) return nullptr;
    return static_cast<D3DSurfaceAccess*>(access);
}

HRESULT createTexture(IDirectDrawSurface4* surface, IDirect3DTexture2** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    D3DSurfaceAccess* access = surfaceAccess(surface);
    if (!access) return DDERR_INVALIDOBJECT;
    if (!(access->caps() & DDSCAPS_TEXTURE)) {
        // The successful query took a reference; with no Texture made to hold it, it is given back
        // here.
        access->surface()->Release();
        return E_NOINTERFACE;
    }
    *out = new d3d::Texture(access);
    return D3D_OK;
}

} // namespace standin::d3d
