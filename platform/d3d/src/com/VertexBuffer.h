#pragma once
#include "com/ComObject.h"

#include <d3d.h>

#include <cstdint>
#include <vector>

namespace standin::d3d {

// Vertices of one 32-byte format in memory of their own, zero at first; no device or DirectDraw
// object is needed to keep them.
class VertexBuffer final : public ComObject<IDirect3DVertexBuffer> {
public:
    VertexBuffer(const D3DVERTEXBUFFERDESC& desc);

    HRESULT WINAPI Lock(DWORD dwFlags, LPVOID* lplpData, LPDWORD lpdwSize) override;
    HRESULT WINAPI Unlock() override;
    HRESULT WINAPI ProcessVertices(DWORD dwVertexOp, DWORD dwDestIndex, DWORD dwCount,
                                   LPDIRECT3DVERTEXBUFFER lpSrcBuffer, DWORD dwSrcIndex,
                                   LPDIRECT3DDEVICE3 lpD3DDevice, DWORD dwFlags) override;
    HRESULT WINAPI GetVertexBufferDesc(LPD3DVERTEXBUFFERDESC lpVBDesc) override;
    HRESULT WINAPI Optimize(LPDIRECT3DDEVICE3 lpD3DDevice, DWORD dwFlags) override;

    DWORD format() const { return desc_.dwFVF; }
    DWORD count() const { return desc_.dwNumVertices; }
    bool locked() const { return locks_ > 0; }
    const uint8_t* data() const { return memory_.data(); }

private:
    D3DVERTEXBUFFERDESC desc_;
    std::vector<uint8_t> memory_;
    int locks_ = 0;
};

} // namespace standin::d3d
