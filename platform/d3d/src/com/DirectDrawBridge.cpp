// The 3D interfaces as parts of the DirectDraw objects: IDirect3D3 of a DirectDraw object and
// IDirect3DTexture2 of a texture surface. Each is made on the first query, shares the reference
// count of the object it belongs to and goes with it.
#include "com/Direct3D.h"
#include "com/Texture.h"

#include <d3d/Parts.h>
#include <d3d/Startup.h>
#include <ddraw/DirectDraw.h>

#include <memory>

namespace standin::d3d {
namespace {

template <typename Object, typename Interface> class Part final : public ddraw::Extension {
public:
    Part(Object* object, IUnknown* outer) : object_(object) { object_->becomePartOf(outer); }
    ~Part() override { delete object_; }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    void* interfacePointer() override { return static_cast<Interface*>(object_); }

private:
    Object* object_;
};

} // namespace

void start() {
    ddraw::registerObjectInterface(
        IID_IDirect3D3, "IDirect3D3",
        [](IDirectDraw4* directDraw) -> std::unique_ptr<ddraw::Extension> {
            IDirect3D3* made = nullptr;
            const std::string driver = ddraw::driverName(directDraw);
            if (FAILED(d3d::createDirect3D(directDraw, driver.c_str(), &made))) return nullptr;
            return std::make_unique<Part<Direct3D, IDirect3D3>>(static_cast<Direct3D*>(made),
                                                                directDraw);
        });
    ddraw::registerSurfaceInterface(
        IID_IDirect3DTexture2, "IDirect3DTexture2",
        [](IDirectDrawSurface4* surface) -> std::unique_ptr<ddraw::Extension> {
            IDirect3DTexture2* made = nullptr;
            if (FAILED(d3d::createTexture(surface, &made))) return nullptr;
            return std::make_unique<Part<Texture, IDirect3DTexture2>>(static_cast<Texture*>(made),
                                                                      surface);
        });
}

} // namespace standin::d3d
