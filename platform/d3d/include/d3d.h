#pragma once
// Direct3D immediate mode: the interfaces.
#include <ddraw.h>

#include "d3dcaps.h"
#include "d3dtypes.h"

#define D3D_OK DD_OK

// A rendering device.
struct IDirect3DDevice3 : IUnknown {
    // The surface the device renders into, with a reference for the caller.
    virtual HRESULT WINAPI GetRenderTarget(LPDIRECTDRAWSURFACE4* lplpRenderTarget) = 0;
};
typedef IDirect3DDevice3* LPDIRECT3DDEVICE3;

// A buffer of vertices.
struct IDirect3DVertexBuffer : IUnknown {
    // The vertices, contiguous and writable until Unlock; lpdwSize (may be null) gets their size
    // in bytes.
    virtual HRESULT WINAPI Lock(DWORD dwFlags, LPVOID* lplpData, LPDWORD lpdwSize) = 0;
    virtual HRESULT WINAPI Unlock() = 0;
};
typedef IDirect3DVertexBuffer* LPDIRECT3DVERTEXBUFFER;
