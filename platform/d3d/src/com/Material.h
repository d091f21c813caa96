#pragma once
#include "com/ComObject.h"

#include <d3d.h>
#include <d3d/raster/Lighting.h>

#include <set>

namespace standin::d3d {

class Device;

class Material final : public ComObject<IDirect3DMaterial3> {
public:
    Material() : ComObject(IID_IDirect3DMaterial3, "IDirect3DMaterial3") {}
    ~Material() override;

    HRESULT WINAPI SetMaterial(LPD3DMATERIAL lpMat) override;
    HRESULT WINAPI GetMaterial(LPD3DMATERIAL lpMat) override;
    HRESULT WINAPI GetHandle(LPDIRECT3DDEVICE3 lpDirect3DDevice,
                             LPD3DMATERIALHANDLE lpHandle) override;

    raster::Material lighting() const;
    D3DCOLOR diffuseColour() const;
    // The device dropped its handle for the material (it is going away).
    void forgetDevice(Device* device) { devices_.erase(device); }

private:
    D3DMATERIAL material_{};
    std::set<Device*> devices_; // devices that gave the material a handle
};

} // namespace standin::d3d
