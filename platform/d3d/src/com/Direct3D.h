#pragma once
#include "com/ComObject.h"
#include "com/DeviceCatalogue.h"

#include <d3d.h>

#include <vector>

namespace standin::d3d {

// The Direct3D object of a DirectDraw object; holds a reference on it. The device list is read
// from the profile when the object is made.
class Direct3D final : public ComObject<IDirect3D3> {
public:
    Direct3D(IDirectDraw4* directDraw, std::vector<DeviceInfo> devices);
    ~Direct3D() override;

    // Also answers for the DirectDraw object's interfaces, through the object.
    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override;
    HRESULT WINAPI EnumDevices(LPD3DENUMDEVICESCALLBACK lpEnumDevicesCallback,
                               LPVOID lpUserArg) override;
    HRESULT WINAPI CreateLight(LPDIRECT3DLIGHT* lplpDirect3DLight, LPUNKNOWN pUnkOuter) override;
    HRESULT WINAPI CreateMaterial(LPDIRECT3DMATERIAL3* lplpDirect3DMaterial,
                                  LPUNKNOWN pUnkOuter) override;
    HRESULT WINAPI CreateViewport(LPDIRECT3DVIEWPORT3* lplpD3DViewport,
                                  LPUNKNOWN pUnkOuter) override;
    HRESULT WINAPI FindDevice(LPD3DFINDDEVICESEARCH lpD3DFDS,
                              LPD3DFINDDEVICERESULT lpD3DFDR) override;
    HRESULT WINAPI CreateDevice(REFCLSID rclsid, LPDIRECTDRAWSURFACE4 lpDDS,
                                LPDIRECT3DDEVICE3* lplpD3DDevice, LPUNKNOWN pUnkOuter) override;
    HRESULT WINAPI CreateVertexBuffer(LPD3DVERTEXBUFFERDESC lpVBDesc,
                                      LPDIRECT3DVERTEXBUFFER* lplpD3DVertexBuffer, DWORD dwFlags,
                                      LPUNKNOWN pUnkOuter) override;
    HRESULT WINAPI EnumZBufferFormats(REFCLSID riidDevice,
                                      LPD3DENUMPIXELFORMATSCALLBACK lpEnumCallback,
                                      LPVOID lpContext) override;

private:
    const DeviceInfo* device(const GUID& guid) const;

    IDirectDraw4* directDraw_;
    std::vector<DeviceInfo> devices_;
};

} // namespace standin::d3d
