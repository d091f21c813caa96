/*
 * Implements the Direct3D device interface on top of the software rasteriser. Setters check a
 * value, keep it twice, raw for the getters and translated for the rasteriser, and add it to a
 * log. A draw call gathers these states, the current viewport, the material, the texture and the
 * surfaces into one DrawState and passes it to raster::drawPrimitive. For that, a viewport must
 * have been added, given its data and made current, and BeginScene called. The device holds
 * references on its viewports, texture, target surface and Direct3D object, but not on materials.
 */
#include "com/Device.h"

#include "com/Material.h"
#include "com/RecordSizes.h"
#include "com/Texture.h"
#include "com/VertexBuffer.h"
#include "com/Viewport.h"

#include <algorithm>
#include <cstring>

namespace standin::d3d {
namespace {

// A plain byte copy, so raster::Matrix must keep its elements in the order and size of D3DMATRIX.
// fromMatrix relies on the same layout in reverse.
raster::Matrix toMatrix(const D3DMATRIX& m) {
    raster::Matrix out;
    std::memcpy(out.m, &m, sizeof m);
    return out;
}

D3DMATRIX fromMatrix(const raster::Matrix& m) {
    D3DMATRIX out;
    std::memcpy(&out, m.m, sizeof out);
    return out;
}

// An unlisted type gives no value, which draw reports as an invalid primitive type.
std::optional<raster::PrimitiveType> primitive(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return raster::PrimitiveType::PointList;
    case D3DPT_LINELIST:
        return raster::PrimitiveType::LineList;
    case D3DPT_LINESTRIP:
        return raster::PrimitiveType::LineStrip;
    case D3DPT_TRIANGLELIST:
        return raster::PrimitiveType::TriangleList;
    case D3DPT_TRIANGLESTRIP:
        return raster::PrimitiveType::TriangleStrip;
    case D3DPT_TRIANGLEFAN:
        return raster::PrimitiveType::TriangleFan;
    }
    return std::nullopt;
}

// Converts by offset, so raster::CompareFunc must list its values in the Direct3D order:
// D3DCMP_LESSEQUAL, which is 4, becomes 3.
std::optional<raster::CompareFunc> compare(DWORD value) {
    if (value < D3DCMP_NEVER || value > D3DCMP_ALWAYS) return std::nullopt;
    return raster::CompareFunc(value - D3DCMP_NEVER);
}

// Factors without a counterpart in the rasteriser, such as D3DBLEND_DESTALPHA, give no value, and
// the state change is then refused.
std::optional<raster::Blend> blend(DWORD value) {
    switch (value) {
    case D3DBLEND_ZERO:
        return raster::Blend::Zero;
    case D3DBLEND_ONE:
        return raster::Blend::One;
    case D3DBLEND_SRCCOLOR:
        return raster::Blend::SourceColour;
    case D3DBLEND_INVSRCCOLOR:
        return raster::Blend::InvSourceColour;
    case D3DBLEND_SRCALPHA:
        return raster::Blend::SourceAlpha;
    case D3DBLEND_INVSRCALPHA:
        return raster::Blend::InvSourceAlpha;
    case D3DBLEND_DESTCOLOR:
        return raster::Blend::DestColour;
    case D3DBLEND_INVDESTCOLOR:
        return raster::Blend::InvDestColour;
    }
    return std::nullopt;
}

// Operations outside these five are refused rather than approximated.
std::optional<raster::TextureOp> textureOp(DWORD value) {
    switch (value) {
    case D3DTOP_DISABLE:
        return raster::TextureOp::Disable;
    case D3DTOP_SELECTARG1:
        return raster::TextureOp::SelectArg1;
    case D3DTOP_SELECTARG2:
        return raster::TextureOp::SelectArg2;
    case D3DTOP_MODULATE:
        return raster::TextureOp::Modulate;
    case D3DTOP_ADD:
        return raster::TextureOp::Add;
    }
    return std::nullopt;
}

// Compares the whole value, so an argument combined with a modifier such as D3DTA_COMPLEMENT is
// refused.
std::optional<raster::TextureArg> textureArg(DWORD value) {
    if (value == D3DTA_DIFFUSE) return raster::TextureArg::Diffuse;
    if (value == D3DTA_TEXTURE) return raster::TextureArg::Texture;
    return std::nullopt;
}

// Serves both the magnifying and the minifying filter: the D3DTFN_ constants for point and linear
// have the same numbers as the D3DTFG_ ones used here.
std::optional<raster::TextureFilter> filter(DWORD value) {
    if (value == D3DTFG_POINT) return raster::TextureFilter::Point;
    if (value == D3DTFG_LINEAR) return raster::TextureFilter::Bilinear;
    return std::nullopt;
}

// Applies one render state to the rasteriser's states; false for a value it cannot take.
bool applyRenderState(raster::RenderState& r, D3DRENDERSTATETYPE state, DWORD value) {
    switch (state) {
    case D3DRENDERSTATE_TEXTUREPERSPECTIVE: // texturing is always perspective-correct
        return value <= 1;
    case D3DRENDERSTATE_DITHERENABLE: // colours are exact, never dithered
        return value <= 1;
    case D3DRENDERSTATE_ZENABLE:
        // The field is written even when the value is then refused: 2 sets it to true and returns
        // false. SetRenderState therefore passes a copy and drops it on failure.
        r.zEnable = value != 0;
        return value <= 1;
    case D3DRENDERSTATE_ZWRITEENABLE:
        r.zWrite = value != 0;
        return value <= 1;
    case D3DRENDERSTATE_ALPHABLENDENABLE:
        r.alphaBlend = value != 0;
        return value <= 1;
    case D3DRENDERSTATE_SPECULARENABLE:
        r.specular = value != 0;
        return value <= 1;
    case D3DRENDERSTATE_COLORKEYENABLE:
        r.colourKey = value != 0;
        return value <= 1;
    case D3DRENDERSTATE_FILLMODE:
        // Another conversion by offset: raster::FillMode must follow the order point, wireframe,
        // solid.
        if (value < D3DFILL_POINT || value > D3DFILL_SOLID) return false;
        r.fill = raster::FillMode(value - D3DFILL_POINT);
        return true;
    case D3DRENDERSTATE_SHADEMODE:
        // Phong shading is refused, as the rasteriser is given just flat and Gouraud.
        if (value != D3DSHADE_FLAT && value != D3DSHADE_GOURAUD) return false;
        r.shade = value == D3DSHADE_FLAT ? raster::ShadeMode::Flat : raster::ShadeMode::Gouraud;
        return true;
    case D3DRENDERSTATE_CULLMODE:
        if (value == D3DCULL_NONE)
            r.cull = raster::CullMode::None;
        else if (value == D3DCULL_CW)
            r.cull = raster::CullMode::Clockwise;
        else if (value == D3DCULL_CCW)
            r.cull = raster::CullMode::CounterClockwise;
        else
            return false;
        return true;
    case D3DRENDERSTATE_ZFUNC:
        // The comma expression stores the translated value and then returns true; an
        // untranslatable value leaves the field as it was.
        if (auto f = compare(value)) return r.zFunc = *f, true;
        return false;
    case D3DRENDERSTATE_SRCBLEND:
        if (auto b = blend(value)) return r.sourceBlend = *b, true;
        return false;
    case D3DRENDERSTATE_DESTBLEND:
        if (auto b = blend(value)) return r.destBlend = *b, true;
        return false;
    }
    // States not listed above are refused, so they reach neither the table nor the log.
    return false;
}

// The counterpart of applyRenderState for the texture stage: false means the state or its value is
// not supported, and s is then unchanged.
bool applyStageState(raster::TextureStage& s, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    switch (state) {
    case D3DTSS_COLOROP:
        if (auto op = textureOp(value)) return s.colourOp = *op, true;
        return false;
    case D3DTSS_ALPHAOP:
        if (auto op = textureOp(value)) return s.alphaOp = *op, true;
        return false;
    case D3DTSS_COLORARG1:
        if (auto a = textureArg(value)) return s.colourArg1 = *a, true;
        return false;
    case D3DTSS_COLORARG2:
        if (auto a = textureArg(value)) return s.colourArg2 = *a, true;
        return false;
    case D3DTSS_ALPHAARG1:
        if (auto a = textureArg(value)) return s.alphaArg1 = *a, true;
        return false;
    case D3DTSS_ALPHAARG2:
        if (auto a = textureArg(value)) return s.alphaArg2 = *a, true;
        return false;
    case D3DTSS_ADDRESS:
        // Wrapping and clamping are the two modes the sampler knows; mirror and border addressing
        // are refused.
        if (value == D3DTADDRESS_WRAP) return s.address = raster::TextureAddress::Wrap, true;
        if (value == D3DTADDRESS_CLAMP) return s.address = raster::TextureAddress::Clamp, true;
        return false;
    // Both filters share one field, so the later call decides: linear for magnifying followed by
    // point for minifying samples by point, though the getter still returns each value as it was
    // set.
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
        if (auto f = filter(value)) return s.filter = *f, true;
        return false;
    }
    return false;
}

} // namespace

// Takes over a reference on the target's surface: none is added here, yet the destructor releases
// one. The reference on direct3D is the device's own.
Device::Device(IDirect3D3* direct3D, const DeviceInfo& info, ddraw::D3DSurfaceAccess* target)
    : ComObject(IID_IDirect3DDevice3, "IDirect3DDevice3"), direct3D_(direct3D), info_(info),
      target_(target) {
    direct3D_->AddRef();
    // Depth testing starts enabled exactly when a depth buffer is attached at creation; one
    // attached later does not switch it on.
    const bool depth = target_->attachedZBuffer() != nullptr;
    render_.zEnable = depth;
    // These are the raw values for GetRenderState. Just zEnable is copied to render_ above, so the
    // others must agree with the initial values of raster::RenderState, or the getter would report
    // something the rasteriser does not do. A state missing here cannot be read until it has been
    // set.
    renderStates_ = {
        {D3DRENDERSTATE_TEXTUREPERSPECTIVE, 1},    {D3DRENDERSTATE_ZENABLE, depth ? 1u : 0u},
        {D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID},  {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRENDERSTATE_ZWRITEENABLE, 1},          {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO}, {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW},
        {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},  {D3DRENDERSTATE_DITHERENABLE, 0},
        {D3DRENDERSTATE_ALPHABLENDENABLE, 0},      {D3DRENDERSTATE_SPECULARENABLE, 0},
        {D3DRENDERSTATE_COLORKEYENABLE, 0}};
    // As with the render states, these must agree with the initial values of raster::TextureStage.
    stageStates_ = {{D3DTSS_COLOROP, D3DTOP_MODULATE},  {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                    {D3DTSS_COLORARG2, D3DTA_DIFFUSE},  {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},  {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
                    {D3DTSS_ADDRESS, D3DTADDRESS_WRAP}, {D3DTSS_MAGFILTER, D3DTFG_POINT},
                    {D3DTSS_MINFILTER, D3DTFG_POINT}};
}

// Materials and viewports may outlive the device, so each is told to drop its pointer to it before
// the references are given back. Slots emptied by forgetMaterial are null and are skipped.
Device::~Device() {
    for (Material* material : materials_)
        if (material) material->forgetDevice(this);
    for (Viewport* viewport : viewports_) {
        // Detached before the release, because the release may destroy the viewport.
        viewport->attach(nullptr);
        viewport->Release();
    }
    if (texture_) texture_->Release();
    target_->surface()->Release();
    direct3D_->Release();
}

HRESULT WINAPI Device::GetCaps(LPD3DDEVICEDESC lpD3DHWDevDesc, LPD3DDEVICEDESC lpD3DHELDevDesc) {
    // Both records are checked before either is written, so a refused call fills neither.
    if (!sizeOk("IDirect3DDevice3::GetCaps", lpD3DHWDevDesc) ||
        !sizeOk("IDirect3DDevice3::GetCaps", lpD3DHELDevDesc))
        return DDERR_INVALIDPARAMS;
    if (auto failed = fault("GetCaps")) return *failed;
    *lpD3DHWDevDesc = info_.hardware;
    *lpD3DHELDevDesc = info_.software;
    return D3D_OK;
}

HRESULT WINAPI Device::AddViewport(LPDIRECT3DVIEWPORT3 lpDirect3DViewport) {
    if (auto failed = fault("AddViewport")) return *failed;
    // The cast gives null for a null pointer as well as for a viewport of another implementation,
    // so one test covers both.
    auto* viewport = dynamic_cast<Viewport*>(lpDirect3DViewport);
    if (!viewport) return DDERR_INVALIDOBJECT;
    if (viewport->device()) return DDERR_INVALIDPARAMS; // already on a device
    // This reference lasts until DeleteViewport or the destructor, and it is what keeps the
    // pointers in viewports_ valid.
    viewport->AddRef();
    viewport->attach(this);
    viewports_.push_back(viewport);
    return D3D_OK;
}

HRESULT WINAPI Device::DeleteViewport(LPDIRECT3DVIEWPORT3 lpDirect3DViewport) {
    // Null and foreign objects turn into a null pointer, which is never in the list, and so end as
    // invalid parameters.
    auto at = std::find(viewports_.begin(), viewports_.end(),
                        dynamic_cast<Viewport*>(lpDirect3DViewport));
    if (at == viewports_.end()) return DDERR_INVALIDPARAMS;
    Viewport* viewport = *at;
    viewports_.erase(at);
    // current_ must be cleared before the release below, which may free the viewport.
    forgetViewport(viewport);
    viewport->attach(nullptr);
    viewport->Release();
    return D3D_OK;
}

// current_ carries no reference of its own, so it has to be dropped whenever its viewport leaves
// the device.
void Device::forgetViewport(Viewport* viewport) {
    if (current_ == viewport) current_ = nullptr;
}

HRESULT WINAPI Device::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK lpD3DEnumPixelProc,
                                          LPVOID lpArg) {
    if (!lpD3DEnumPixelProc) return DDERR_INVALIDPARAMS;
    if (auto failed = fault("EnumTextureFormats")) return *failed;
    // The loop variable is a copy, so a callback that writes to its format does not alter info_.
    // Stopping early still counts as success.
    for (DDPIXELFORMAT format : info_.textureFormats)
        if (lpD3DEnumPixelProc(&format, lpArg) == D3DENUMRET_CANCEL) break;
    return D3D_OK;
}

HRESULT WINAPI Device::BeginScene() {
    if (auto failed = fault("BeginScene")) return *failed;
    // A refused call leaves the scene state as it was: a second BeginScene does not end the first
    // scene, and a lost target does not open one.
    if (inScene_) return D3DERR_SCENE_IN_SCENE;
    if (target_->lost()) return DDERR_SURFACELOST;
    inScene_ = true;
    return D3D_OK;
}

// Draw calls fail from here until the next BeginScene.
HRESULT WINAPI Device::EndScene() {
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    return D3D_OK;
}

HRESULT WINAPI Device::GetDirect3D(LPDIRECT3D3* lplpD3D) {
    if (auto failed = fault("GetDirect3D")) {
        // The caller's pointer is cleared on an injected failure, so it does not keep a stale
        // value.
        if (lplpD3D) *lplpD3D = nullptr;
        return *failed;
    }
    return handOut(direct3D_, lplpD3D);
}

HRESULT WINAPI Device::SetCurrentViewport(LPDIRECT3DVIEWPORT3 lpd3dViewport) {
    if (auto failed = fault("SetCurrentViewport")) return *failed;
    auto* viewport = dynamic_cast<Viewport*>(lpd3dViewport);
    // The viewport must have been added to this very device, since its list holds the reference
    // that current_ relies on. Null is refused, so the current viewport cannot be unset this way.
    if (!viewport || viewport->device() != this) return DDERR_INVALIDPARAMS;
    current_ = viewport;
    return D3D_OK;
}

HRESULT WINAPI Device::GetCurrentViewport(LPDIRECT3DVIEWPORT3* lplpd3dViewport) {
    if (!lplpd3dViewport) return DDERR_INVALIDPARAMS;
    *lplpd3dViewport = nullptr;
    // The output is already null at this point, so a caller who ignores the error finds no stale
    // pointer.
    if (!current_) return D3DERR_NOCURRENTVIEWPORT;
    // The caller gets a reference of its own and must release it.
    return handOut<IDirect3DViewport3>(current_, lplpd3dViewport);
}

HRESULT WINAPI Device::GetRenderTarget(LPDIRECTDRAWSURFACE4* lplpRenderTarget) {
    return handOut(target_->surface(), lplpRenderTarget);
}

HRESULT WINAPI Device::GetRenderState(D3DRENDERSTATETYPE dwRenderStateType,
                                      LPDWORD lpdwRenderState) {
    // The table holds the defaults and whatever SetRenderState accepted; a state in neither is an
    // invalid parameter.
    auto at = renderStates_.find(dwRenderStateType);
    if (!lpdwRenderState || at == renderStates_.end()) return DDERR_INVALIDPARAMS;
    *lpdwRenderState = at->second;
    return D3D_OK;
}

HRESULT WINAPI Device::SetRenderState(D3DRENDERSTATETYPE dwRenderStateType, DWORD dwRenderState) {
    if (auto failed = fault("SetRenderState")) return *failed;
    // Works on a copy so that a refused value leaves render_, the table and the log as they were.
    // All three are updated together after the check, which keeps the getter and the rasteriser in
    // agreement.
    raster::RenderState changed = render_;
    if (!applyRenderState(changed, dwRenderStateType, dwRenderState)) return DDERR_INVALIDPARAMS;
    render_ = changed;
    renderStates_[dwRenderStateType] = dwRenderState;
    log_.push_back(
        {D3DStateChange::Kind::Render, DWORD(dwRenderStateType), dwRenderState, {}, nullptr});
    return D3D_OK;
}

HRESULT WINAPI Device::GetLightState(D3DLIGHTSTATETYPE dwLightStateType, LPDWORD lpdwLightState) {
    if (!lpdwLightState) return DDERR_INVALIDPARAMS;
    // The material is reported as its handle, with 0 for none.
    if (dwLightStateType == D3DLIGHTSTATE_MATERIAL)
        *lpdwLightState = materialHandle_;
    else if (dwLightStateType == D3DLIGHTSTATE_AMBIENT)
        *lpdwLightState = ambient_;
    else
        return DDERR_INVALIDPARAMS;
    return D3D_OK;
}

HRESULT WINAPI Device::SetLightState(D3DLIGHTSTATETYPE dwLightStateType, DWORD dwLightState) {
    if (auto failed = fault("SetLightState")) return *failed;
    if (dwLightStateType == D3DLIGHTSTATE_MATERIAL) {
        // Handle 0 selects no material. Any other must name a registered one: after two handles
        // have been given out, 3 is refused.
        if (dwLightState != 0 && !material(dwLightState)) return D3DERR_INVALIDMATERIALHANDLE;
        materialHandle_ = dwLightState;
    } else if (dwLightStateType == D3DLIGHTSTATE_AMBIENT) {
        ambient_ = dwLightState;
    } else {
        return DDERR_INVALIDPARAMS;
    }
    log_.push_back(
        {D3DStateChange::Kind::Light, DWORD(dwLightStateType), dwLightState, {}, nullptr});
    return D3D_OK;
}

HRESULT WINAPI Device::SetTransform(D3DTRANSFORMSTATETYPE dtstTransformStateType,
                                    LPD3DMATRIX lpD3DMatrix) {
    if (!lpD3DMatrix) return DDERR_INVALIDPARAMS;
    if (auto failed = fault("SetTransform")) return *failed;
    // Three matrices are kept; a null slot stands for any other kind of transform, which is
    // refused before anything is stored or logged.
    raster::Matrix* slot = dtstTransformStateType == D3DTRANSFORMSTATE_WORLD  ? &transforms_.world
                           : dtstTransformStateType == D3DTRANSFORMSTATE_VIEW ? &transforms_.view
                           : dtstTransformStateType == D3DTRANSFORMSTATE_PROJECTION
                               ? &transforms_.projection
                               : nullptr;
    if (!slot) return DDERR_INVALIDPARAMS;
    *slot = toMatrix(*lpD3DMatrix);
    // The matrix is logged by value, so the entry keeps what was set even if the caller reuses the
    // memory.
    log_.push_back(
        {D3DStateChange::Kind::Transform, DWORD(dtstTransformStateType), 0, *lpD3DMatrix, nullptr});
    return D3D_OK;
}

HRESULT WINAPI Device::GetTransform(D3DTRANSFORMSTATETYPE dtstTransformStateType,
                                    LPD3DMATRIX lpD3DMatrix) {
    if (!lpD3DMatrix) return DDERR_INVALIDPARAMS;
    // Returns the matrix the rasteriser uses; there is no separate raw copy as there is for render
    // states.
    if (dtstTransformStateType == D3DTRANSFORMSTATE_WORLD)
        *lpD3DMatrix = fromMatrix(transforms_.world);
    else if (dtstTransformStateType == D3DTRANSFORMSTATE_VIEW)
        *lpD3DMatrix = fromMatrix(transforms_.view);
    else if (dtstTransformStateType == D3DTRANSFORMSTATE_PROJECTION)
        *lpD3DMatrix = fromMatrix(transforms_.projection);
    else
        return DDERR_INVALIDPARAMS;
    return D3D_OK;
}

// Describes the surface afresh for each draw, so that a lost surface or a changed palette is
// noticed. The returned palette pointer leads into paletteMatch_ and is valid until the next
// rebuild.
std::optional<raster::RenderTarget> Device::renderTarget() {
    if (target_->lost()) return std::nullopt;
    raster::RenderTarget target{target_->pixels(), nullptr};
    if (target.pixels.format.bitsPerPixel == 8) {
        const std::array<uint32_t, 256>* palette = target_->palette();
        // Without a palette all 256 colours stay black. The top byte is masked off so that a
        // difference there alone does not cause a rebuild.
        std::array<uint32_t, 256> colours{};
        if (palette)
            for (size_t i = 0; i < colours.size(); ++i) colours[i] = (*palette)[i] & 0xFFFFFF;
        // Building the match table takes millions of comparisons, so it is kept until a colour
        // changes. The null test covers the first draw, when the colours could happen to equal the
        // initial paletteColours_.
        if (!paletteMatch_ || colours != paletteColours_) {
            paletteColours_ = colours;
            paletteMatch_ = std::make_unique<raster::PaletteMatch>(colours);
        }
        target.palette = paletteMatch_.get();
    }
    return target;
}

std::optional<raster::DepthBuffer> Device::depthBuffer() const {
    ddraw::D3DSurfaceAccess* z = target_->attachedZBuffer();
    // Having no depth buffer, or a lost one, does not make draw fail as a lost target does; the
    // state simply carries no depth buffer.
    if (!z || z->lost()) return std::nullopt;
    const machine::PixelBuffer pixels = z->pixels();
    return raster::DepthBuffer{
        pixels.bits,   pixels.width, pixels.height, pixels.pitch, pixels.format.bitsPerPixel,
        z->depthMask()};
}

// Fills in all but the surfaces, which draw adds. It fails when no viewport is current, or when
// the current one has no mapping yet.
HRESULT Device::drawState(raster::DrawState& state) const {
    if (!current_) return D3DERR_NOCURRENTVIEWPORT;
    const std::optional<raster::Viewport> viewport = current_->mapping();
    if (!viewport) return D3DERR_VIEWPORTDATANOTSET;
    state.transforms = transforms_;
    state.viewport = *viewport;
    state.render = render_;
    // With handle 0, or a material gone since it was selected, the lighting keeps its initial
    // material.
    if (const Material* m = material(materialHandle_)) state.lighting.material = m->lighting();
    state.lighting.ambient = ambient_;
    state.lighting.lights = current_->lights();
    // Lights come from the current viewport, so changing the viewport changes the lighting too.
    state.texture.reset();
    if (texture_) state.texture = texture_->view();
    return D3D_OK;
}

// Checks in a fixed order that decides which error the caller sees: primitive type, scene,
// viewport, then lost target. A call outside a scene without a viewport thus reports the scene.
template <typename V>
HRESULT Device::draw(D3DPRIMITIVETYPE type, std::span<const V> vertices,
                     std::span<const uint16_t> indices) {
    const std::optional<raster::PrimitiveType> kind = primitive(type);
    if (!kind) return D3DERR_INVALIDPRIMITIVETYPE;
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    raster::DrawState state;
    if (HRESULT result = drawState(state); FAILED(result)) return result;
    const std::optional<raster::RenderTarget> target = renderTarget();
    if (!target) return DDERR_SURFACELOST;
    // The state is local to the call and refers to surface memory, so it is put together for each
    // draw and not kept.
    state.target = *target;
    state.depth = depthBuffer();
    raster::drawPrimitive(state, *kind, vertices, indices);
    return D3D_OK;
}

// The common end of the draw calls: picks the vertex type from the format code and copies the
// caller's bytes into typed vertices. A null pointer is accepted with a count of 0.
HRESULT Device::drawVertices(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count,
                             std::span<const uint16_t> indices) {
    if (!vertices && count > 0) return DDERR_INVALIDPARAMS;
    // The code must match exactly; other combinations of flags, D3DFVF_LVERTEX among them, are
    // refused.
    if (fvf == D3DFVF_VERTEX) {
        std::vector<raster::Vertex> copy(count);
        // memcpy makes no demand on the alignment of the caller's memory, but raster::Vertex must
        // have the byte layout of the Direct3D vertex. It is skipped for a count of 0, when the
        // source may be null.
        if (count) std::memcpy(copy.data(), vertices, size_t(count) * sizeof(raster::Vertex));
        return draw<raster::Vertex>(type, copy, indices);
    }
    // These vertices arrive already transformed and lit; the type passed on tells the rasteriser
    // which kind it has.
    if (fvf == D3DFVF_TLVERTEX) {
        std::vector<raster::TLVertex> copy(count);
        if (count) std::memcpy(copy.data(), vertices, size_t(count) * sizeof(raster::TLVertex));
        return draw<raster::TLVertex>(type, copy, indices);
    }
    return D3DERR_INVALIDVERTEXTYPE;
}

HRESULT WINAPI Device::DrawPrimitive(D3DPRIMITIVETYPE d3dptPrimitiveType, DWORD dwVertexTypeDesc,
                                     LPVOID lpvVertices, DWORD dwVertexCount, DWORD) {
    if (auto failed = fault("DrawPrimitive")) return *failed;
    return drawVertices(d3dptPrimitiveType, dwVertexTypeDesc, lpvVertices, dwVertexCount, {});
}

HRESULT WINAPI Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE d3dptPrimitiveType,
                                            DWORD dwVertexTypeDesc, LPVOID lpvVertices,
                                            DWORD dwVertexCount, LPWORD lpwIndices,
                                            DWORD dwIndexCount, DWORD) {
    if (auto failed = fault("DrawIndexedPrimitive")) return *failed;
    // As with the vertices, a null pointer is accepted when there is nothing to read.
    if (!lpwIndices && dwIndexCount > 0) return DDERR_INVALIDPARAMS;
    return drawVertices(d3dptPrimitiveType, dwVertexTypeDesc, lpvVertices, dwVertexCount,
                        {lpwIndices, dwIndexCount});
}

HRESULT WINAPI Device::DrawPrimitiveVB(D3DPRIMITIVETYPE d3dptPrimitiveType,
                                       LPDIRECT3DVERTEXBUFFER lpd3dVertexBuffer,
                                       DWORD dwStartVertex, DWORD dwNumVertices, DWORD) {
    if (auto failed = fault("DrawPrimitiveVB")) return *failed;
    auto* buffer = dynamic_cast<VertexBuffer*>(lpd3dVertexBuffer);
    if (!buffer) return DDERR_INVALIDOBJECT;
    // Added in 64 bits, because a start of 0xFFFFFFFF with 2 vertices would wrap to 1 in 32 bits
    // and pass.
    if (uint64_t(dwStartVertex) + dwNumVertices > buffer->count()) return DDERR_INVALIDPARAMS;
    // While the buffer is locked the application may be writing its vertices, so drawing from it
    // is refused.
    if (buffer->locked()) return D3DERR_VERTEXBUFFERLOCKED;
    // Vertices are 32 bytes each in both formats drawVertices takes: a start of 3 skips 96 bytes.
    return drawVertices(d3dptPrimitiveType, buffer->format(),
                        buffer->data() + size_t(dwStartVertex) * 32, dwNumVertices, {});
}

HRESULT WINAPI Device::GetTexture(DWORD dwStage, LPDIRECT3DTEXTURE2* lplpTexture) {
    // There is a single texture stage, number 0. With no texture set the call succeeds and gives
    // out null.
    if (dwStage != 0 || !lplpTexture) return DDERR_INVALIDPARAMS;
    return handOut<IDirect3DTexture2>(texture_, lplpTexture);
}

HRESULT WINAPI Device::SetTexture(DWORD dwStage, LPDIRECT3DTEXTURE2 lpTexture) {
    if (auto failed = fault("SetTexture")) return *failed;
    if (dwStage != 0) return DDERR_INVALIDPARAMS;
    auto* texture = dynamic_cast<Texture*>(lpTexture);
    // A null pointer is a valid request to remove the texture; a non-null one that fails the cast
    // belongs to another implementation.
    if (lpTexture && !texture) return DDERR_INVALIDOBJECT;
    // The new reference is taken before the old one is released. In the other order, setting the
    // current texture again could free it when the device holds its last reference.
    if (texture) texture->AddRef();
    if (texture_) texture_->Release();
    texture_ = texture;
    log_.push_back({D3DStateChange::Kind::Texture, dwStage, 0, {}, lpTexture});
    return D3D_OK;
}

HRESULT WINAPI Device::GetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE dwState,
                                            LPDWORD lpdwValue) {
    // Answers from the raw values, so both filters can be read separately although the rasteriser
    // has one.
    auto at = stageStates_.find(dwState);
    if (dwStage != 0 || !lpdwValue || at == stageStates_.end()) return DDERR_INVALIDPARAMS;
    *lpdwValue = at->second;
    return D3D_OK;
}

HRESULT WINAPI Device::SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE dwState,
                                            DWORD dwValue) {
    if (auto failed = fault("SetTextureStageState")) return *failed;
    if (dwStage != 0) return DDERR_INVALIDPARAMS;
    // Same scheme as SetRenderState: change a copy, and commit to the stage, the table and the log
    // after the value has been accepted.
    raster::TextureStage changed = render_.stage;
    if (!applyStageState(changed, dwState, dwValue)) return DDERR_INVALIDPARAMS;
    render_.stage = changed;
    stageStates_[dwState] = dwValue;
    log_.push_back({D3DStateChange::Kind::TextureStage, DWORD(dwState), dwValue, {}, nullptr});
    return D3D_OK;
}

// Handles are positions in materials_ plus one, which leaves 0 to mean none: the first material
// gets 1. Asking again for the same material returns the same handle. No reference is taken, so a
// material has to call forgetMaterial before it goes.
D3DMATERIALHANDLE Device::handleOf(Material* material) {
    auto at = std::find(materials_.begin(), materials_.end(), material);
    if (at != materials_.end()) return D3DMATERIALHANDLE(at - materials_.begin() + 1);
    materials_.push_back(material);
    return D3DMATERIALHANDLE(materials_.size());
}

// Null for 0, for a number not yet given out, and for a material that has been forgotten.
Material* Device::material(D3DMATERIALHANDLE handle) const {
    if (handle == 0 || handle > materials_.size()) return nullptr;
    return materials_[handle - 1];
}

// The slot is emptied, not erased, so later handles keep their meaning: forgetting material 2
// leaves 3 pointing at the same object.
void Device::forgetMaterial(Material* material) {
    std::replace(materials_.begin(), materials_.end(), material, static_cast<Material*>(nullptr));
}

} // namespace standin::d3d

namespace standin::d3d {

// Null for a null pointer or a device of another implementation. Otherwise the result is the
// device's own list, which grows with later state changes and is gone when the device is.
const std::vector<D3DStateChange>* deviceStateLog(IDirect3DDevice3* device) {
    auto* ours = dynamic_cast<d3d::Device*>(device);
    return ours ? &ours->log() : nullptr;
}

} // namespace standin::d3d
