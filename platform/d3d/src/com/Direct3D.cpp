/*
 * Implements the Direct3D object that applications use to list devices and to create devices,
 * lights, materials, viewports and vertex buffers. createDirect3D is the way in: it reads the
 * device list from the current machine's profile, and enumeration, search and creation then work
 * from that stored list. Operations can be made to fail by an injected fault, which is taken
 * before anything is created or any callback runs. The object shares its identity with the
 * DirectDraw object it belongs to and keeps a reference on it.
 */
#include "com/Direct3D.h"

#include "com/Device.h"
#include "com/Light.h"
#include "com/Material.h"
#include "com/RecordSizes.h"
#include "com/VertexBuffer.h"
#include "com/Viewport.h"

#include <machine/Machine.h>
#include <d3d/Parts.h>

#include <string>

namespace standin::d3d {
namespace {

// Creation through a Create* call: checks the out pointer, aggregation and the injected fault.
template <typename Interface, typename Make>
HRESULT create(const char* operation, Interface** out, LPUNKNOWN outer, Make make) {
    // The out pointer is checked first and then nulled, so every later failure leaves the caller
    // with null rather than an old value.
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer) return DDERR_INVALIDPARAMS; // no aggregation
    // Taken before make runs, so an injected failure leaves no object behind.
    if (auto fault = machine::Machine::current().takeFault(operation)) return *fault;
    *out = make();
    return D3D_OK;
}

} // namespace

Direct3D::Direct3D(IDirectDraw4* directDraw, std::vector<DeviceInfo> devices)
    : ComObject(IID_IDirect3D3, "IDirect3D3"), directDraw_(directDraw),
      devices_(std::move(devices)) {
    directDraw_->AddRef();
}

Direct3D::~Direct3D() {
    // Balances the AddRef of the constructor, except when isPart() is true: then the reference is
    // not dropped here.
    if (!isPart()) directDraw_->Release();
}

// Only IID_IDirect3D3 is answered here. IUnknown also goes to the DirectDraw object, so both give
// the same identity, as COM expects of interfaces on one object.
HRESULT WINAPI Direct3D::QueryInterface(REFIID riid, LPVOID* ppvObj) {
    if (riid == IID_IDirect3D3) return ComObject::QueryInterface(riid, ppvObj);
    return directDraw_->QueryInterface(riid, ppvObj);
}

HRESULT WINAPI Direct3D::EnumDevices(LPD3DENUMDEVICESCALLBACK lpEnumDevicesCallback,
                                     LPVOID lpUserArg) {
    if (!lpEnumDevicesCallback) return DDERR_INVALIDPARAMS;
    if (auto failed = fault("EnumDevices")) return *failed;
    for (const DeviceInfo& d : devices_) {
        // The callback gets copies it may write into.
        GUID guid = d.guid;
        std::string description = d.description, name = d.name;
        D3DDEVICEDESC hardware = d.hardware, software = d.software;
        // The copies live for one call only, so a callback must copy the strings it wants to keep.
        // Cancelling ends the loop but still counts as success.
        if (lpEnumDevicesCallback(&guid, description.data(), name.data(), &hardware, &software,
                                  lpUserArg) == D3DENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

HRESULT WINAPI Direct3D::CreateLight(LPDIRECT3DLIGHT* lplpDirect3DLight, LPUNKNOWN pUnkOuter) {
    // create() is a free function that asks the machine directly, so it needs the full operation
    // name, where the members pass fault() just the method name.
    return create("IDirect3D3::CreateLight", lplpDirect3DLight, pUnkOuter,
                  [] { return new Light(); });
}

HRESULT WINAPI Direct3D::CreateMaterial(LPDIRECT3DMATERIAL3* lplpDirect3DMaterial,
                                        LPUNKNOWN pUnkOuter) {
    return create("IDirect3D3::CreateMaterial", lplpDirect3DMaterial, pUnkOuter,
                  [] { return new Material(); });
}

HRESULT WINAPI Direct3D::CreateViewport(LPDIRECT3DVIEWPORT3* lplpD3DViewport, LPUNKNOWN pUnkOuter) {
    return create("IDirect3D3::CreateViewport", lplpD3DViewport, pUnkOuter,
                  [] { return new Viewport(); });
}

// The pointer goes into devices_, so it is valid only while this object lives and the list is
// unchanged. If a GUID occurs twice, the first entry wins.
const DeviceInfo* Direct3D::device(const GUID& guid) const {
    for (const DeviceInfo& d : devices_)
        if (d.guid == guid) return &d;
    return nullptr;
}

HRESULT WINAPI Direct3D::FindDevice(LPD3DFINDDEVICESEARCH lpD3DFDS,
                                    LPD3DFINDDEVICERESULT lpD3DFDR) {
    if (!sizeOk("IDirect3D3::FindDevice", lpD3DFDS) || !sizeOk("IDirect3D3::FindDevice", lpD3DFDR))
        return DDERR_INVALIDPARAMS;
    if (auto failed = fault("FindDevice")) return *failed;
    // Searching by GUID is the only search offered; a request without that flag is refused
    // whatever else it asks for.
    if (!(lpD3DFDS->dwFlags & D3DFDS_GUID)) return DDERR_INVALIDPARAMS;
    const DeviceInfo* found = device(lpD3DFDS->guid);
    if (!found) return DDERR_NOTFOUND;
    lpD3DFDR->guid = found->guid;
    lpD3DFDR->ddHwDesc = found->hardware;
    lpD3DFDR->ddSwDesc = found->software;
    return D3D_OK;
}

HRESULT WINAPI Direct3D::CreateDevice(REFCLSID rclsid, LPDIRECTDRAWSURFACE4 lpDDS,
                                      LPDIRECT3DDEVICE3* lplpD3DDevice, LPUNKNOWN pUnkOuter) {
    if (!lplpD3DDevice) return DDERR_INVALIDPARAMS;
    *lplpD3DDevice = nullptr;
    if (pUnkOuter) return DDERR_INVALIDPARAMS;
    if (auto failed = fault("CreateDevice")) return *failed;
    const DeviceInfo* info = device(rclsid);
    if (!info) return DDERR_NOTFOUND;
    // The null device can be enumerated and found, but not created.
    if (info->guid == IID_IDirect3DNullDevice) return D3DERR_INVALID_DEVICE;
    ddraw::D3DSurfaceAccess* target = d3d::surfaceAccess(lpDDS);
    if (!target) return DDERR_INVALIDOBJECT;
    // From here on a failure must return through refuse, which gives back the surface reference; a
    // plain return would leak it. On success the reference is not released here, as the new device
    // holds the target.
    const auto refuse = [&](HRESULT result) {
        target->surface()->Release();
        return result;
    };
    const DWORD caps = target->caps();
    if (!(caps & DDSCAPS_3DDEVICE)) return refuse(DDERR_INVALIDCAPS);
    const int bits = target->pixels().format.bitsPerPixel;
    // These are the same depths fullDesc reports as render depths.
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return refuse(DDERR_INVALIDPIXELFORMAT);
    // A hardware device needs its target in video memory, and its z-buffer too if one is attached;
    // having none is accepted. Software devices skip both checks.
    if (info->isHardware()) {
        if (!(caps & DDSCAPS_VIDEOMEMORY)) return refuse(D3DERR_INVALID_DEVICE);
        ddraw::D3DSurfaceAccess* z = target->attachedZBuffer();
        if (z && !(z->caps() & DDSCAPS_VIDEOMEMORY)) return refuse(D3DERR_ZBUFF_NEEDS_VIDEOMEMORY);
    }
    if (target->lost()) return refuse(DDERR_SURFACELOST);
    *lplpD3DDevice = new Device(this, *info, target);
    return D3D_OK;
}

HRESULT WINAPI Direct3D::CreateVertexBuffer(LPD3DVERTEXBUFFERDESC lpVBDesc,
                                            LPDIRECT3DVERTEXBUFFER* lplpD3DVertexBuffer, DWORD,
                                            LPUNKNOWN pUnkOuter) {
    if (!sizeOk("IDirect3D3::CreateVertexBuffer", lpVBDesc)) return DDERR_INVALIDPARAMS;
    // The checks on the description run before create() touches the out pointer, so when they fail
    // the caller's pointer keeps its old value.
    if (lpVBDesc->dwFVF != D3DFVF_VERTEX && lpVBDesc->dwFVF != D3DFVF_TLVERTEX)
        return D3DERR_INVALIDVERTEXTYPE;
    // Accepts 1 to 65535 vertices; 65536 is refused.
    if (lpVBDesc->dwNumVertices == 0 || lpVBDesc->dwNumVertices > 65535) return DDERR_INVALIDPARAMS;
    const D3DVERTEXBUFFERDESC desc = *lpVBDesc;
    return create("IDirect3D3::CreateVertexBuffer", lplpD3DVertexBuffer, pUnkOuter,
                  [&] { return new VertexBuffer(desc); });
}

HRESULT WINAPI Direct3D::EnumZBufferFormats(REFCLSID riidDevice,
                                            LPD3DENUMPIXELFORMATSCALLBACK lpEnumCallback,
                                            LPVOID lpContext) {
    if (!lpEnumCallback) return DDERR_INVALIDPARAMS;
    if (auto failed = fault("EnumZBufferFormats")) return *failed;
    const DeviceInfo* info = device(riidDevice);
    if (!info) return DDERR_NOTFOUND;
    // Each format is copied, so a callback that writes into it does not alter the stored list. The
    // null device has no formats: its callback is not called and the result is still D3D_OK.
    for (DDPIXELFORMAT format : info->zBufferFormats)
        if (lpEnumCallback(&format, lpContext) == D3DENUMRET_CANCEL) break;
    return D3D_OK;
}

} // namespace standin::d3d

namespace standin::d3d {

// An unknown name in the profile makes devicesOf throw, so that error leaves as an exception, not
// an HRESULT, with *out already null.
HRESULT createDirect3D(IDirectDraw4* directDraw, const char* driverName, IDirect3D3** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!directDraw || !driverName) return DDERR_INVALIDPARAMS;
    *out = new d3d::Direct3D(directDraw,
                             d3d::devicesOf(machine::Machine::current().profile(), driverName));
    return D3D_OK;
}

} // namespace standin::d3d
