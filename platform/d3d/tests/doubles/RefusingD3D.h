/*
 * Gives test fakes a base in which an unexpected call comes back as a failure code instead of
 * doing something quietly. A fake derives from one of these structs and overrides what it needs,
 * and all other calls fall through to the refusals. The reference counting and QueryInterface are
 * not defined here, so a concrete fake must add them itself or through another base.
 */
#pragma once
// Bases for test fakes of the 3D interfaces: every method refuses with E_NOTIMPL, so a fake
// overrides only the calls its test expects.
#include <d3d.h>

// The refusals ignore their arguments and write nothing through output pointers, so after a
// refused Get call the caller's variable holds what it held before. The override on each method
// makes the build fail if a signature stops matching the interface.
struct RefusingDevice3 : IDirect3DDevice3 {
    HRESULT WINAPI GetCaps(LPD3DDEVICEDESC, LPD3DDEVICEDESC) override { return E_NOTIMPL; }
    HRESULT WINAPI AddViewport(LPDIRECT3DVIEWPORT3) override { return E_NOTIMPL; }
    HRESULT WINAPI DeleteViewport(LPDIRECT3DVIEWPORT3) override { return E_NOTIMPL; }
    HRESULT WINAPI EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK, LPVOID) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI BeginScene() override { return E_NOTIMPL; }
    HRESULT WINAPI EndScene() override { return E_NOTIMPL; }
    HRESULT WINAPI GetDirect3D(LPDIRECT3D3*) override { return E_NOTIMPL; }
    HRESULT WINAPI SetCurrentViewport(LPDIRECT3DVIEWPORT3) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentViewport(LPDIRECT3DVIEWPORT3*) override { return E_NOTIMPL; }
    HRESULT WINAPI GetRenderTarget(LPDIRECTDRAWSURFACE4*) override { return E_NOTIMPL; }
    HRESULT WINAPI GetRenderState(D3DRENDERSTATETYPE, LPDWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI SetRenderState(D3DRENDERSTATETYPE, DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI GetLightState(D3DLIGHTSTATETYPE, LPDWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI SetLightState(D3DLIGHTSTATETYPE, DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI SetTransform(D3DTRANSFORMSTATETYPE, LPD3DMATRIX) override { return E_NOTIMPL; }
    HRESULT WINAPI GetTransform(D3DTRANSFORMSTATETYPE, LPD3DMATRIX) override { return E_NOTIMPL; }
    // The draw calls refuse without looking at vertices or counts, so a fake that is meant to
    // record draws has to override each form its test uses: plain, indexed or from a vertex
    // buffer.
    HRESULT WINAPI DrawPrimitive(D3DPRIMITIVETYPE, DWORD, LPVOID, DWORD, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI DrawIndexedPrimitive(D3DPRIMITIVETYPE, DWORD, LPVOID, DWORD, LPWORD, DWORD,
                                        DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI DrawPrimitiveVB(D3DPRIMITIVETYPE, LPDIRECT3DVERTEXBUFFER, DWORD, DWORD,
                                   DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetTexture(DWORD, LPDIRECT3DTEXTURE2*) override { return E_NOTIMPL; }
    HRESULT WINAPI SetTexture(DWORD, LPDIRECT3DTEXTURE2) override { return E_NOTIMPL; }
    HRESULT WINAPI GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, LPDWORD) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override {
        return E_NOTIMPL;
    }

protected:
    // Being protected and not virtual, the destructor prevents deletion through this base. The
    // derived fake decides how it is stored and destroyed.
    ~RefusingDevice3() = default;
};

struct RefusingVertexBuffer : IDirect3DVertexBuffer {
    // A refused Lock leaves the data pointer and size unset, so code under test must check the
    // result before touching vertices.
    HRESULT WINAPI Lock(DWORD, LPVOID*, LPDWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI Unlock() override { return E_NOTIMPL; }
    HRESULT WINAPI ProcessVertices(DWORD, DWORD, DWORD, LPDIRECT3DVERTEXBUFFER, DWORD,
                                   LPDIRECT3DDEVICE3, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetVertexBufferDesc(LPD3DVERTEXBUFFERDESC) override { return E_NOTIMPL; }
    HRESULT WINAPI Optimize(LPDIRECT3DDEVICE3, DWORD) override { return E_NOTIMPL; }

protected:
    // As with the device base, a fake cannot be deleted through a pointer to this type.
    ~RefusingVertexBuffer() = default;
};
