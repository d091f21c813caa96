/*
 * Stores a material record and keeps track of the devices that gave it a handle. GetHandle notes
 * the device, and the destructor tells each noted device to forget the material. A device that
 * goes first takes itself out through forgetDevice.
 */
#include "com/Material.h"

#include "com/Device.h"
#include "com/RecordSizes.h"

#include <d3d/raster/Colour.h>

namespace standin::d3d {
namespace {

raster::Colour colour(const D3DCOLORVALUE& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

Material::~Material() {
    // forgetMaterial must not call back into forgetDevice, which would erase from the set being
    // walked.
    for (Device* device : devices_) device->forgetMaterial(this);
}

HRESULT WINAPI Material::SetMaterial(LPD3DMATERIAL lpMat) {
    if (!sizeOk("IDirect3DMaterial3::SetMaterial", lpMat)) return DDERR_INVALIDPARAMS;
    material_ = *lpMat;
    return D3D_OK;
}

HRESULT WINAPI Material::GetMaterial(LPD3DMATERIAL lpMat) {
    if (!sizeOk("IDirect3DMaterial3::GetMaterial", lpMat)) return DDERR_INVALIDPARAMS;
    *lpMat = material_;
    // The stored record starts zeroed, so before a SetMaterial its dwSize would be 0 and the
    // caller's record would fail the next size check.
    lpMat->dwSize = D3DMATERIAL_SIZE;
    return D3D_OK;
}

HRESULT WINAPI Material::GetHandle(LPDIRECT3DDEVICE3 lpDirect3DDevice,
                                   LPD3DMATERIALHANDLE lpHandle) {
    if (!lpHandle) return DDERR_INVALIDPARAMS;
    if (auto failed = fault("GetHandle")) return *failed;
    auto* device = dynamic_cast<Device*>(lpDirect3DDevice);
    if (!device) return DDERR_INVALIDOBJECT;
    *lpHandle = device->handleOf(this);
    devices_.insert(device);
    return D3D_OK;
}

raster::Material Material::lighting() const {
    return {colour(material_.diffuse), colour(material_.ambient), colour(material_.specular),
            colour(material_.emissive), material_.power};
}

D3DCOLOR Material::diffuseColour() const {
    return raster::colourToArgb(colour(material_.diffuse));
}

} // namespace standin::d3d
