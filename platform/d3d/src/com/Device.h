#pragma once
#include "com/ComObject.h"
#include "com/DeviceCatalogue.h"

#include <d3d/raster/Draw.h>
#include <d3d/DeviceLog.h>
#include <d3d/Parts.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace standin::d3d {

class Material;
class Texture;
class Viewport;

// A device drawing into a DirectDraw surface (and its attached z-buffer) with the rasteriser.
// Holds references on the target, the Direct3D object, its viewports and its texture.
class Device final : public ComObject<IDirect3DDevice3> {
public:
    Device(IDirect3D3* direct3D, const DeviceInfo& info, ddraw::D3DSurfaceAccess* target);
    ~Device() override;

    HRESULT WINAPI GetCaps(LPD3DDEVICEDESC lpD3DHWDevDesc,
                           LPD3DDEVICEDESC lpD3DHELDevDesc) override;
    HRESULT WINAPI AddViewport(LPDIRECT3DVIEWPORT3 lpDirect3DViewport) override;
    HRESULT WINAPI DeleteViewport(LPDIRECT3DVIEWPORT3 lpDirect3DViewport) override;
    HRESULT WINAPI EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK lpD3DEnumPixelProc,
                                      LPVOID lpArg) override;
    HRESULT WINAPI BeginScene() override;
    HRESULT WINAPI EndScene() override;
    HRESULT WINAPI GetDirect3D(LPDIRECT3D3* lplpD3D) override;
    HRESULT WINAPI SetCurrentViewport(LPDIRECT3DVIEWPORT3 lpd3dViewport) override;
    HRESULT WINAPI GetCurrentViewport(LPDIRECT3DVIEWPORT3* lplpd3dViewport) override;
    HRESULT WINAPI GetRenderTarget(LPDIRECTDRAWSURFACE4* lplpRenderTarget) override;
    HRESULT WINAPI GetRenderState(D3DRENDERSTATETYPE dwRenderStateType,
                                  LPDWORD lpdwRenderState) override;
    HRESULT WINAPI SetRenderState(D3DRENDERSTATETYPE dwRenderStateType,
                                  DWORD dwRenderState) override;
    HRESULT WINAPI GetLightState(D3DLIGHTSTATETYPE dwLightStateType,
                                 LPDWORD lpdwLightState) override;
    HRESULT WINAPI SetLightState(D3DLIGHTSTATETYPE dwLightStateType, DWORD dwLightState) override;
    HRESULT WINAPI SetTransform(D3DTRANSFORMSTATETYPE dtstTransformStateType,
                                LPD3DMATRIX lpD3DMatrix) override;
    HRESULT WINAPI GetTransform(D3DTRANSFORMSTATETYPE dtstTransformStateType,
                                LPD3DMATRIX lpD3DMatrix) override;
    HRESULT WINAPI DrawPrimitive(D3DPRIMITIVETYPE d3dptPrimitiveType, DWORD dwVertexTypeDesc,
                                 LPVOID lpvVertices, DWORD dwVertexCount, DWORD dwFlags) override;
    HRESULT WINAPI DrawIndexedPrimitive(D3DPRIMITIVETYPE d3dptPrimitiveType, DWORD dwVertexTypeDesc,
                                        LPVOID lpvVertices, DWORD dwVertexCount, LPWORD lpwIndices,
                                        DWORD dwIndexCount, DWORD dwFlags) override;
    HRESULT WINAPI DrawPrimitiveVB(D3DPRIMITIVETYPE d3dptPrimitiveType,
                                   LPDIRECT3DVERTEXBUFFER lpd3dVertexBuffer, DWORD dwStartVertex,
                                   DWORD dwNumVertices, DWORD dwFlags) override;
    HRESULT WINAPI GetTexture(DWORD dwStage, LPDIRECT3DTEXTURE2* lplpTexture) override;
    HRESULT WINAPI SetTexture(DWORD dwStage, LPDIRECT3DTEXTURE2 lpTexture) override;
    HRESULT WINAPI GetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE dwState,
                                        LPDWORD lpdwValue) override;
    HRESULT WINAPI SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE dwState,
                                        DWORD dwValue) override;

    // The material's handle on this device, made on first request.
    D3DMATERIALHANDLE handleOf(Material* material);
    // The material of a handle, or null.
    Material* material(D3DMATERIALHANDLE handle) const;
    // The material is going away: its handle no longer resolves.
    void forgetMaterial(Material* material);
    // The viewport left the device.
    void forgetViewport(Viewport* viewport);

    // Where pixels go now; nothing while the target is lost.
    std::optional<raster::RenderTarget> renderTarget();
    // The attached z-buffer now, if any.
    std::optional<raster::DepthBuffer> depthBuffer() const;

    // The state the next draw uses (no target): transforms, viewport, render states, lighting,
    // texture. Fails without a current viewport that has its data.
    HRESULT drawState(raster::DrawState& state) const;

    const std::vector<d3d::D3DStateChange>& log() const { return log_; }

private:
    template <typename V>
    HRESULT draw(D3DPRIMITIVETYPE type, std::span<const V> vertices,
                 std::span<const uint16_t> indices);
    HRESULT drawVertices(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count,
                         std::span<const uint16_t> indices);

    IDirect3D3* direct3D_;
    DeviceInfo info_;
    ddraw::D3DSurfaceAccess* target_;
    std::vector<Viewport*> viewports_;
    Viewport* current_ = nullptr;
    Texture* texture_ = nullptr;
    bool inScene_ = false;
    std::map<DWORD, DWORD> renderStates_;
    std::map<DWORD, DWORD> stageStates_;
    raster::RenderState render_;
    raster::Transforms transforms_;
    DWORD materialHandle_ = 0;
    D3DCOLOR ambient_ = 0;
    std::vector<Material*> materials_; // handle - 1 -> material (null once released)
    std::array<uint32_t, 256> paletteColours_{};
    std::unique_ptr<raster::PaletteMatch> paletteMatch_;
    std::vector<d3d::D3DStateChange> log_;
};

} // namespace standin::d3d
