// What the 3D layer reads of a surface: an extension of every surface, answering for the surface
// as it is at each call (flips rotate its memory, restores give back what was lost).
#include "Palette.h"
#include "Registrations.h"
#include "Surface.h"
#include <ddraw/SurfaceAccess.h>
#include <ddraw/DirectDraw.h>

namespace standin::ddraw {
namespace {

class SurfaceAccess final : public Extension, public D3DSurfaceAccess {
public:
    explicit SurfaceAccess(Surface& surface) : surface_(surface) {}

    void* interfacePointer() override { return static_cast<D3DSurfaceAccess*>(this); }

    IDirectDrawSurface4* surface() override { return surface_.v4(); }
    DWORD caps() override { return surface_.caps().dwCaps; }
    bool lost() override { return surface_.storage().lost; }
    machine::PixelBuffer pixels() override { return surface_.storage().pixels(); }
    uint32_t depthMask() override { return surface_.pixelFormat().dwZBitMask; }
    const std::array<uint32_t, 256>* palette() override {
        if (!surface_.palette()) return nullptr;
        colours_ = surface_.palette()->argbColours();
        return &colours_;
    }
    std::optional<DDCOLORKEY> sourceColourKey() override {
        const std::optional<uint32_t> key = surface_.sourceKey();
        if (!key) return std::nullopt;
        return DDCOLORKEY{*key, *key};
    }
    D3DSurfaceAccess* attachedZBuffer() override {
        Surface* z = surface_.zBuffer();
        if (!z) return nullptr;
        // The attachment holds the z-buffer, so the query's reference is given straight back.
        void* access = nullptr;
        if (FAILED(z->queryInterface(IID_StandinD3DSurfaceAccess, &access))) return nullptr;
        z->release();
        return static_cast<D3DSurfaceAccess*>(access);
    }

private:
    Surface& surface_;
    std::array<uint32_t, 256> colours_{};
};

} // namespace

void registerSurfaceAccess() {
    registerSurfaceInterface(IID_StandinD3DSurfaceAccess, "StandinD3DSurfaceAccess",
                             [](IDirectDrawSurface4* surface) {
                                 return std::make_unique<SurfaceAccess>(*Surface::from(surface));
                             });
}

} // namespace standin::ddraw
