#pragma once
// Direct3D immediate mode: the interfaces.
#include <ddraw.h>

#include "d3dcaps.h"
#include "d3dtypes.h"

#define D3D_OK DD_OK

// Failures of the 3D interfaces.
#define D3DERR_INVALID_DEVICE ((HRESULT)0x88760294)
#define D3DERR_INVALIDVERTEXTYPE ((HRESULT)0x8876029B)
#define D3DERR_INVALIDPRIMITIVETYPE ((HRESULT)0x887602B7)
#define D3DERR_VIEWPORTDATANOTSET ((HRESULT)0x887602CB)
#define D3DERR_VIEWPORTHASNODEVICE ((HRESULT)0x887602CC)
#define D3DERR_SCENE_IN_SCENE ((HRESULT)0x887602F4)
#define D3DERR_SCENE_NOT_IN_SCENE ((HRESULT)0x887602F5)
#define D3DERR_NOCURRENTVIEWPORT ((HRESULT)0x88760303)
#define D3DERR_VERTEXBUFFERLOCKED ((HRESULT)0x8876030A)
#define D3DERR_INVALIDMATERIALHANDLE ((HRESULT)0x88760311)
#define D3DERR_ZBUFF_NEEDS_VIDEOMEMORY ((HRESULT)0x88760312)
#define D3DERR_ZBUFFER_NOTPRESENT ((HRESULT)0x8876033C)

// The interfaces and the devices, by GUID.
inline constexpr GUID IID_IDirect3D3 = {
    0x3A096533, 0x5ED3, 0xF658, {0x60, 0x20, 0x31, 0xB4, 0x0B, 0x15, 0x23, 0x3F}};
inline constexpr GUID IID_IDirect3DDevice3 = {
    0xCFAF0010, 0xFFC6, 0x81A0, {0x35, 0x66, 0xA4, 0x07, 0x75, 0x7C, 0x74, 0x63}};
inline constexpr GUID IID_IDirect3DViewport3 = {
    0x7EB72F82, 0x92B8, 0x3136, {0xE5, 0xD4, 0x67, 0x16, 0x7C, 0x3B, 0xC2, 0x05}};
inline constexpr GUID IID_IDirect3DMaterial3 = {
    0xB37F5722, 0x444A, 0x852A, {0x68, 0x79, 0xE6, 0xE9, 0x61, 0xB9, 0x1D, 0xA9}};
inline constexpr GUID IID_IDirect3DLight = {
    0x4223AA56, 0x18DF, 0xFDD9, {0xD0, 0x10, 0x62, 0x9E, 0xD4, 0x60, 0x1B, 0xA9}};
inline constexpr GUID IID_IDirect3DTexture2 = {
    0x0EDCA4EC, 0x56A3, 0x3C02, {0xB0, 0x16, 0x7F, 0xE7, 0xA6, 0x84, 0xE6, 0x35}};
inline constexpr GUID IID_IDirect3DVertexBuffer = {
    0x94DF943C, 0xCEF2, 0x2463, {0x9B, 0x10, 0x8A, 0xF2, 0x09, 0x7D, 0xB3, 0x31}};
inline constexpr GUID IID_IDirect3DNullDevice = {
    0x25F0F212, 0xF22F, 0xDC3D, {0x94, 0x74, 0xBA, 0x95, 0xE1, 0x71, 0x49, 0x8E}};
inline constexpr GUID IID_IDirect3DRGBDevice = {
    0x5B507A36, 0xDAE3, 0xE0C9, {0x6D, 0x22, 0x28, 0xC3, 0x99, 0x18, 0x88, 0xB0}};
inline constexpr GUID IID_IDirect3DMMXDevice = {
    0x50545214, 0xB3BF, 0x5B66, {0xF3, 0xA4, 0xD7, 0x7E, 0x80, 0x9F, 0x32, 0x4F}};
inline constexpr GUID IID_IDirect3DHALDevice = {
    0x2670E098, 0x5B11, 0x875A, {0x48, 0x82, 0xA8, 0x12, 0xCE, 0xE7, 0xDB, 0x81}};
inline constexpr GUID IID_IDirect3DRefDevice = {
    0xE9BE9F88, 0xB388, 0x8B80, {0x38, 0x58, 0x3E, 0xE8, 0x03, 0x4B, 0x57, 0x38}};

struct IDirect3D3;
struct IDirect3DDevice3;
struct IDirect3DViewport3;
struct IDirect3DMaterial3;
struct IDirect3DLight;
struct IDirect3DTexture2;
struct IDirect3DVertexBuffer;
typedef IDirect3D3* LPDIRECT3D3;
typedef IDirect3DDevice3* LPDIRECT3DDEVICE3;
typedef IDirect3DViewport3* LPDIRECT3DVIEWPORT3;
typedef IDirect3DMaterial3* LPDIRECT3DMATERIAL3;
typedef IDirect3DLight* LPDIRECT3DLIGHT;
typedef IDirect3DTexture2* LPDIRECT3DTEXTURE2;
typedef IDirect3DVertexBuffer* LPDIRECT3DVERTEXBUFFER;

// A device of the driver: its GUID, description and name, and its hardware and software
// descriptions. Answers D3DENUMRET_OK to go on, D3DENUMRET_CANCEL to stop.
typedef HRESULT(CALLBACK* LPD3DENUMDEVICESCALLBACK)(GUID* lpGuid, LPSTR lpDeviceDescription,
                                                    LPSTR lpDeviceName, LPD3DDEVICEDESC lpHwDesc,
                                                    LPD3DDEVICEDESC lpSwDesc, LPVOID lpContext);
// A z-buffer or texture format. Answers D3DENUMRET_OK to go on, D3DENUMRET_CANCEL to stop.
typedef HRESULT(CALLBACK* LPD3DENUMPIXELFORMATSCALLBACK)(LPDDPIXELFORMAT lpDDPixFmt,
                                                         LPVOID lpContext);

// The Direct3D object of a DirectDraw object: its devices and the objects they use.
struct IDirect3D3 : IUnknown {
    virtual HRESULT WINAPI EnumDevices(LPD3DENUMDEVICESCALLBACK lpEnumDevicesCallback,
                                       LPVOID lpUserArg) = 0;
    virtual HRESULT WINAPI CreateLight(LPDIRECT3DLIGHT* lplpDirect3DLight, LPUNKNOWN pUnkOuter) = 0;
    virtual HRESULT WINAPI CreateMaterial(LPDIRECT3DMATERIAL3* lplpDirect3DMaterial,
                                          LPUNKNOWN pUnkOuter) = 0;
    virtual HRESULT WINAPI CreateViewport(LPDIRECT3DVIEWPORT3* lplpD3DViewport,
                                          LPUNKNOWN pUnkOuter) = 0;
    virtual HRESULT WINAPI FindDevice(LPD3DFINDDEVICESEARCH lpD3DFDS,
                                      LPD3DFINDDEVICERESULT lpD3DFDR) = 0;
    virtual HRESULT WINAPI CreateDevice(REFCLSID rclsid, LPDIRECTDRAWSURFACE4 lpDDS,
                                        LPDIRECT3DDEVICE3* lplpD3DDevice, LPUNKNOWN pUnkOuter) = 0;
    virtual HRESULT WINAPI CreateVertexBuffer(LPD3DVERTEXBUFFERDESC lpVBDesc,
                                              LPDIRECT3DVERTEXBUFFER* lplpD3DVertexBuffer,
                                              DWORD dwFlags, LPUNKNOWN pUnkOuter) = 0;
    virtual HRESULT WINAPI EnumZBufferFormats(REFCLSID riidDevice,
                                              LPD3DENUMPIXELFORMATSCALLBACK lpEnumCallback,
                                              LPVOID lpContext) = 0;

protected:
    ~IDirect3D3() = default;
};

// A rendering device.
struct IDirect3DDevice3 : IUnknown {
    virtual HRESULT WINAPI GetCaps(LPD3DDEVICEDESC lpD3DHWDevDesc,
                                   LPD3DDEVICEDESC lpD3DHELDevDesc) = 0;
    virtual HRESULT WINAPI AddViewport(LPDIRECT3DVIEWPORT3 lpDirect3DViewport) = 0;
    virtual HRESULT WINAPI DeleteViewport(LPDIRECT3DVIEWPORT3 lpDirect3DViewport) = 0;
    virtual HRESULT WINAPI EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK lpD3DEnumPixelProc,
                                              LPVOID lpArg) = 0;
    virtual HRESULT WINAPI BeginScene() = 0;
    virtual HRESULT WINAPI EndScene() = 0;
    // The Direct3D object that made the device, with a reference for the caller.
    virtual HRESULT WINAPI GetDirect3D(LPDIRECT3D3* lplpD3D) = 0;
    virtual HRESULT WINAPI SetCurrentViewport(LPDIRECT3DVIEWPORT3 lpd3dViewport) = 0;
    virtual HRESULT WINAPI GetCurrentViewport(LPDIRECT3DVIEWPORT3* lplpd3dViewport) = 0;
    // The surface the device renders into, with a reference for the caller.
    virtual HRESULT WINAPI GetRenderTarget(LPDIRECTDRAWSURFACE4* lplpRenderTarget) = 0;
    virtual HRESULT WINAPI GetRenderState(D3DRENDERSTATETYPE dwRenderStateType,
                                          LPDWORD lpdwRenderState) = 0;
    virtual HRESULT WINAPI SetRenderState(D3DRENDERSTATETYPE dwRenderStateType,
                                          DWORD dwRenderState) = 0;
    virtual HRESULT WINAPI GetLightState(D3DLIGHTSTATETYPE dwLightStateType,
                                         LPDWORD lpdwLightState) = 0;
    virtual HRESULT WINAPI SetLightState(D3DLIGHTSTATETYPE dwLightStateType,
                                         DWORD dwLightState) = 0;
    virtual HRESULT WINAPI SetTransform(D3DTRANSFORMSTATETYPE dtstTransformStateType,
                                        LPD3DMATRIX lpD3DMatrix) = 0;
    virtual HRESULT WINAPI GetTransform(D3DTRANSFORMSTATETYPE dtstTransformStateType,
                                        LPD3DMATRIX lpD3DMatrix) = 0;
    virtual HRESULT WINAPI DrawPrimitive(D3DPRIMITIVETYPE d3dptPrimitiveType,
                                         DWORD dwVertexTypeDesc, LPVOID lpvVertices,
                                         DWORD dwVertexCount, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI DrawIndexedPrimitive(D3DPRIMITIVETYPE d3dptPrimitiveType,
                                                DWORD dwVertexTypeDesc, LPVOID lpvVertices,
                                                DWORD dwVertexCount, LPWORD lpwIndices,
                                                DWORD dwIndexCount, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI DrawPrimitiveVB(D3DPRIMITIVETYPE d3dptPrimitiveType,
                                           LPDIRECT3DVERTEXBUFFER lpd3dVertexBuffer,
                                           DWORD dwStartVertex, DWORD dwNumVertices,
                                           DWORD dwFlags) = 0;
    // The texture of a stage (only stage 0 exists), with a reference for the caller.
    virtual HRESULT WINAPI GetTexture(DWORD dwStage, LPDIRECT3DTEXTURE2* lplpTexture) = 0;
    // Binds a texture to a stage, or none with NULL.
    virtual HRESULT WINAPI SetTexture(DWORD dwStage, LPDIRECT3DTEXTURE2 lpTexture) = 0;
    virtual HRESULT WINAPI GetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE dwState,
                                                LPDWORD lpdwValue) = 0;
    virtual HRESULT WINAPI SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE dwState,
                                                DWORD dwValue) = 0;

protected:
    ~IDirect3DDevice3() = default;
};

// The rectangle of the render target a device draws into, the lights shining in it, and the
// clearing of both target and z-buffer.
struct IDirect3DViewport3 : IUnknown {
    virtual HRESULT WINAPI SetBackground(D3DMATERIALHANDLE hMat) = 0;
    // Clears with the background material's diffuse colour; z to 1.
    virtual HRESULT WINAPI Clear(DWORD dwCount, LPD3DRECT lpRects, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI AddLight(LPDIRECT3DLIGHT lpDirect3DLight) = 0;
    virtual HRESULT WINAPI DeleteLight(LPDIRECT3DLIGHT lpDirect3DLight) = 0;
    virtual HRESULT WINAPI GetViewport2(LPD3DVIEWPORT2 lpData) = 0;
    virtual HRESULT WINAPI SetViewport2(LPD3DVIEWPORT2 lpData) = 0;
    virtual HRESULT WINAPI Clear2(DWORD dwCount, LPD3DRECT lpRects, DWORD dwFlags, D3DCOLOR dwColor,
                                  D3DVALUE dvZ, DWORD dwStencil) = 0;

protected:
    ~IDirect3DViewport3() = default;
};

// How a surface answers light; used through its handle on a device.
struct IDirect3DMaterial3 : IUnknown {
    virtual HRESULT WINAPI SetMaterial(LPD3DMATERIAL lpMat) = 0;
    virtual HRESULT WINAPI GetMaterial(LPD3DMATERIAL lpMat) = 0;
    virtual HRESULT WINAPI GetHandle(LPDIRECT3DDEVICE3 lpDirect3DDevice,
                                     LPD3DMATERIALHANDLE lpHandle) = 0;

protected:
    ~IDirect3DMaterial3() = default;
};

// A light of a viewport.
struct IDirect3DLight : IUnknown {
    virtual HRESULT WINAPI SetLight(LPD3DLIGHT2 lpLight) = 0;
    virtual HRESULT WINAPI GetLight(LPD3DLIGHT2 lpLight) = 0;

protected:
    ~IDirect3DLight() = default;
};

// The texture face of a texture surface, obtained from the surface by QueryInterface.
struct IDirect3DTexture2 : IUnknown {
protected:
    ~IDirect3DTexture2() = default;
};

// A buffer of vertices.
struct IDirect3DVertexBuffer : IUnknown {
    // The vertices, contiguous and writable until Unlock; lpdwSize (may be null) gets their size
    // in bytes.
    virtual HRESULT WINAPI Lock(DWORD dwFlags, LPVOID* lplpData, LPDWORD lpdwSize) = 0;
    virtual HRESULT WINAPI Unlock() = 0;
    // Transforms dwCount vertices of the source buffer, from dwSrcIndex, with the device's
    // transforms and viewport into this buffer's transformed vertices from dwDestIndex.
    virtual HRESULT WINAPI ProcessVertices(DWORD dwVertexOp, DWORD dwDestIndex, DWORD dwCount,
                                           LPDIRECT3DVERTEXBUFFER lpSrcBuffer, DWORD dwSrcIndex,
                                           LPDIRECT3DDEVICE3 lpD3DDevice, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI GetVertexBufferDesc(LPD3DVERTEXBUFFERDESC lpVBDesc) = 0;
    virtual HRESULT WINAPI Optimize(LPDIRECT3DDEVICE3 lpD3DDevice, DWORD dwFlags) = 0;

protected:
    ~IDirect3DVertexBuffer() = default;
};
