/*
 * Holds vertices as plain bytes, 32 to a vertex, and transforms untransformed ones from another
 * buffer into screen vertices. Lock and Unlock keep a count, and ProcessVertices and Optimize
 * refuse to work while it is above zero. The transforms and viewport come from the device at the
 * time of the call.
 */
#include "com/VertexBuffer.h"

#include "com/Device.h"
#include "com/RecordSizes.h"

#include <d3d/raster/Viewport.h>

#include <cstring>

namespace standin::d3d {

VertexBuffer::VertexBuffer(const D3DVERTEXBUFFERDESC& desc)
    : ComObject(IID_IDirect3DVertexBuffer, "IDirect3DVertexBuffer"), desc_(desc),
      memory_(size_t(desc.dwNumVertices) * 32, 0) {
    // The description is handed back whole by GetVertexBufferDesc, so its size field is set here
    // whatever the creator passed.
    desc_.dwSize = D3DVERTEXBUFFERDESC_SIZE;
}

HRESULT WINAPI VertexBuffer::Lock(DWORD, LPVOID* lplpData, LPDWORD lpdwSize) {
    if (!lplpData) return DDERR_INVALIDPARAMS;
    *lplpData = nullptr;
    if (auto failed = fault("Lock")) return *failed;
    ++locks_;
    *lplpData = memory_.data();
    if (lpdwSize) *lpdwSize = DWORD(memory_.size());
    return D3D_OK;
}

HRESULT WINAPI VertexBuffer::Unlock() {
    // Locks nest: two Lock calls need two Unlock calls, and one too many is refused so the count
    // cannot go below zero.
    if (locks_ == 0) return DDERR_INVALIDPARAMS;
    --locks_;
    return D3D_OK;
}

HRESULT WINAPI VertexBuffer::ProcessVertices(DWORD dwVertexOp, DWORD dwDestIndex, DWORD dwCount,
                                             LPDIRECT3DVERTEXBUFFER lpSrcBuffer, DWORD dwSrcIndex,
                                             LPDIRECT3DDEVICE3 lpD3DDevice, DWORD) {
    if (auto failed = fault("ProcessVertices")) return *failed;
    auto* source = dynamic_cast<VertexBuffer*>(lpSrcBuffer);
    auto* device = dynamic_cast<Device*>(lpD3DDevice);
    if (!source || !device) return DDERR_INVALIDOBJECT;
    if (dwVertexOp != D3DVOP_TRANSFORM) return DDERR_INVALIDPARAMS;
    if (format() != D3DFVF_TLVERTEX || source->format() != D3DFVF_VERTEX)
        return D3DERR_INVALIDVERTEXTYPE;
    // Summed in 64 bits, since index 0xFFFFFFFF plus count 2 would wrap to 1 in 32 bits and pass.
    if (uint64_t(dwDestIndex) + dwCount > count() ||
        uint64_t(dwSrcIndex) + dwCount > source->count())
        return DDERR_INVALIDPARAMS;
    if (locked() || source->locked()) return D3DERR_VERTEXBUFFERLOCKED;
    raster::DrawState state;
    if (HRESULT result = device->drawState(state); FAILED(result)) return result;

    std::vector<raster::Vertex> in(dwCount);
    std::memcpy(in.data(), source->data() + size_t(dwSrcIndex) * 32, size_t(dwCount) * 32);
    std::vector<raster::ScreenPosition> out(dwCount);
    raster::processVertices(state.transforms, state.viewport, in, out);
    for (DWORD i = 0; i < dwCount; ++i) {
        D3DTLVERTEX v;
        uint8_t* at = memory_.data() + (size_t(dwDestIndex) + i) * 32;
        // The old vertex is read first because only position, rhw and texture coordinates are
        // replaced; the diffuse and specular colours already in the destination stay.
        std::memcpy(&v, at, sizeof v);
        v.sx = out[i].x;
        v.sy = out[i].y;
        v.sz = out[i].z;
        v.rhw = out[i].rhw;
        v.tu = in[i].tu;
        v.tv = in[i].tv;
        std::memcpy(at, &v, sizeof v);
    }
    return D3D_OK;
}

HRESULT WINAPI VertexBuffer::GetVertexBufferDesc(LPD3DVERTEXBUFFERDESC lpVBDesc) {
    if (!sizeOk("IDirect3DVertexBuffer::GetVertexBufferDesc", lpVBDesc)) return DDERR_INVALIDPARAMS;
    *lpVBDesc = desc_;
    return D3D_OK;
}

// The vertices are already in the form the rasteriser reads; nothing to reorder.
HRESULT WINAPI VertexBuffer::Optimize(LPDIRECT3DDEVICE3 lpD3DDevice, DWORD) {
    if (!dynamic_cast<Device*>(lpD3DDevice)) return DDERR_INVALIDOBJECT;
    return locked() ? D3DERR_VERTEXBUFFERLOCKED : D3D_OK;
}

} // namespace standin::d3d
