#pragma once
#include "com/ComObject.h"

#include <d3d.h>
#include <d3d/raster/Texture.h>
#include <d3d/Parts.h>

#include <optional>

namespace standin::d3d {

// The texture face of a surface; holds a reference on the surface.
class Texture final : public ComObject<IDirect3DTexture2> {
public:
    explicit Texture(ddraw::D3DSurfaceAccess* surface)
        : ComObject(IID_IDirect3DTexture2, "IDirect3DTexture2"), surface_(surface) {}
    ~Texture() override {
        if (!isPart()) surface_->surface()->Release();
    }

    // The texels to sample now; nothing while the surface is lost.
    std::optional<raster::TextureView> view() const;

private:
    ddraw::D3DSurfaceAccess* surface_;
};

} // namespace standin::d3d
