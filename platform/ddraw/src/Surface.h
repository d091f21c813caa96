#pragma once
// A surface: memory (its own block, shared with duplicates, or a member's place in a flip
// chain), its capabilities, source colour key, attached palette, clipper and z-buffer. The
// interfaces of versions 1, 2 and 4 (and those other layers add) share one reference count.
#include "DirectDraw.h"
#include "Storage.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standin::ddraw {

class SurfaceV1;
class SurfaceV2;
class SurfaceV4;

// The interface a surface hands out for the object that created it.
enum class CreatorInterface { IDirectDraw, IDirectDraw4 };

// A flip chain: the front (member 0) and its back buffers, with one memory block per buffer.
// Member i names block (i + rotation) mod n; each flip moves rotation on by one, so the back
// buffer's interface always names the buffer to draw next. Block 0 is the framebuffer.
struct Chain {
    std::vector<std::shared_ptr<Storage>> buffers;
    std::vector<Surface*> members;
    size_t rotation = 0;

    Storage& bufferOf(size_t member) const {
        return *buffers[(member + rotation) % buffers.size()];
    }
};

class Surface {
public:
    // A surface on its own memory block (one reference for the caller). pixelFormat is what
    // descriptions report (a z-buffer's depth and masks as requested).
    Surface(DirectDraw& owner, const DDSCAPS2& caps, const DDPIXELFORMAT& pixelFormat,
            DWORD textureStage, std::shared_ptr<Storage> storage);
    // Member index of a chain (the front with one reference, back buffers with none: they live
    // as long as some member of the chain is referenced).
    Surface(DirectDraw& owner, const DDSCAPS2& caps, std::shared_ptr<Chain> chain, size_t index);
    // Another surface on the memory of this one, with a copy of its colour key.
    Surface* duplicate();
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // The surface behind one of its interfaces; null for anything else.
    static Surface* from(IUnknown* object);

    IDirectDrawSurface* v1();
    IDirectDrawSurface2* v2();
    IDirectDrawSurface4* v4();

    HRESULT queryInterface(REFIID iid, void** out);
    ULONG addRef() { return ++references_; }
    ULONG release();

    HRESULT blt(const std::string& api, const RECT* destRect, Surface* source,
                const RECT* sourceRect, DWORD flags, const DDBLTFX* fx);
    HRESULT bltFast(const std::string& api, DWORD x, DWORD y, Surface* source,
                    const RECT* sourceRect, DWORD flags);
    HRESULT flip(const std::string& api, Surface* target, DWORD flags);
    HRESULT getAttachedSurface(const std::string& api, const DDSCAPS2& caps, Surface** out);
    HRESULT addAttachedSurface(const std::string& api, Surface* attached);
    HRESULT getClipper(IDirectDrawClipper** out);
    HRESULT setClipper(IDirectDrawClipper* clipper);
    HRESULT getColorKey(DWORD flags, DDCOLORKEY* key);
    HRESULT setColorKey(DWORD flags, const DDCOLORKEY* key);
    HRESULT getDC(const std::string& api, HDC* out);
    HRESULT releaseDC(HDC dc);
    HRESULT getPalette(IDirectDrawPalette** out);
    HRESULT setPalette(const std::string& api, IDirectDrawPalette* palette);
    HRESULT getSurfaceDesc(DDSURFACEDESC2& desc);
    HRESULT isLost();
    HRESULT restore(const std::string& api);
    HRESULT lock(const std::string& api, const RECT* rect, DDSURFACEDESC2& desc, DWORD flags);
    // pointer (versions 1 and 2) or rect (version 4): NULL, or what the lock gave or covered.
    HRESULT unlock(const void* pointer, const RECT* rect);
    HRESULT getDDInterface(CreatorInterface kind, void** out);

    // The memory the surface names now.
    Storage& storage() const { return chain_ ? chain_->bufferOf(index_) : *storage_; }
    Chain* chain() const { return chain_.get(); }
    bool isFront() const { return chain_ && index_ == 0; }
    const DDSCAPS2& caps() const { return caps_; }
    DirectDraw* owner() const { return owner_; }
    void orphan() { owner_ = nullptr; }
    int id() const { return id_; }
    ULONG references() const { return references_; }
    Palette* palette() const { return palette_; }
    Surface* zBuffer() const { return zBuffer_; }
    std::optional<uint32_t> sourceKey() const { return sourceKey_; }
    // The format descriptions report (a z-buffer's depth and masks).
    const DDPIXELFORMAT& pixelFormat() const { return pixelFormat_; }
    SurfaceInfo info() const;

    // The surface shows on the display with the hardware palette: a member of the exclusive
    // owner's flip chain or a framebuffer primary, in an 8-bit mode, not lost.
    bool drivesHardwarePalette() const;

private:
    // The refusal of an operation on the memory (lost, busy), or none.
    std::optional<HRESULT> unusable(const std::string& api) const;
    HRESULT blitFrom(const std::string& api, const RECT& destRect, Surface& source,
                     const RECT& sourceRect, bool keyed, bool mirrorLeftRight, bool mirrorUpDown,
                     bool clipped, uint32_t present);
    HRESULT fill(const std::string& api, const RECT& destRect, uint32_t raw);
    void loadHardwarePalette();

    DirectDraw* owner_;
    machine::Machine& machine_;
    const int id_;
    ULONG references_;
    const DDSCAPS2 caps_;
    const DDPIXELFORMAT pixelFormat_;
    const DWORD textureStage_ = 0;
    std::shared_ptr<Storage> storage_;
    std::shared_ptr<Chain> chain_;
    size_t index_ = 0;
    std::unique_ptr<SurfaceV1> v1_;
    std::unique_ptr<SurfaceV2> v2_;
    std::unique_ptr<SurfaceV4> v4_;
    std::map<std::string, std::unique_ptr<Extension>> extensions_;

    std::optional<uint32_t> sourceKey_;
    Palette* palette_ = nullptr;
    Clipper* clipper_ = nullptr;
    Surface* zBuffer_ = nullptr;
    bool zAttached_ = false; // this z-buffer is attached to a target
};

} // namespace standin::ddraw
