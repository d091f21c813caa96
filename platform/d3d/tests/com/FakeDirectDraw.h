/*
 * Supplies reference-counted fakes whose pixels and depths sit in ordinary vectors, so a test can
 * read them directly after a draw. A surface is both a DirectDraw surface and the access object
 * the 3D layer asks for through QueryInterface, and both faces share one reference count. The
 * render target hands out its z-buffer through a plain pointer set when the pair is built.
 */
#pragma once
// Plain-memory stand-ins for the DirectDraw objects the 3D layer reaches through its joint.
#include <d3d.h>
#include <d3d/Parts.h>

#include "RefusingDirectDraw.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Release only counts down and never deletes, so a fake can be a member or a local and a test can
// read its count. The count starts at 1 for the owner.
template <typename Interface> struct CountedFake : Interface {
    ULONG WINAPI AddRef() override { return ++references; }
    ULONG WINAPI Release() override { return --references; }
    ULONG references = 1;

protected:
    ~CountedFake() = default;
};

struct FakeDirectDraw final : CountedFake<RefusingDirectDraw4> {
    HRESULT WINAPI QueryInterface(REFIID, LPVOID* ppvObj) override {
        *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
};

// A surface over its own memory, with the caps, format, palette and attachment a test gives it.
struct FakeSurface final : CountedFake<RefusingDirectDrawSurface4>,
                           standin::ddraw::D3DSurfaceAccess {
    FakeSurface(int width, int height, standin::machine::PixelFormat format, DWORD caps,
                uint32_t depthMask = 0)
        : memory(size_t(width) * height * format.bytesPerPixel()), caps_(caps), mask(depthMask) {
        // The buffer points into memory, so memory must not be resized afterwards, and a copied
        // surface would still point at the pixels of the first. Rows have no padding: 16 pixels of
        // 2 bytes give a pitch of 32.
        buffer = {memory.data(), width, height, width * format.bytesPerPixel(), format};
    }

    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override {
        *ppvObj = nullptr;
        if (riid != IID_StandinD3DSurfaceAccess) return E_NOINTERFACE;
        AddRef();
        *ppvObj = static_cast<standin::ddraw::D3DSurfaceAccess*>(this);
        return DD_OK;
    }

    IDirectDrawSurface4* surface() override { return this; }
    DWORD caps() override { return caps_; }
    bool lost() override { return isLost; }
    standin::machine::PixelBuffer pixels() override { return buffer; }
    uint32_t depthMask() override { return mask; }
    // The pointer leads into this surface's own optional and is null while no palette is set.
    const std::array<uint32_t, 256>* palette() override { return colours ? &*colours : nullptr; }
    std::optional<DDCOLORKEY> sourceColourKey() override { return std::nullopt; }
    standin::ddraw::D3DSurfaceAccess* attachedZBuffer() override { return zBuffer; }

    uint32_t pixel(int x, int y) const {
        return standin::machine::readPixel(buffer.format, buffer.row(y), x);
    }

    std::vector<uint8_t> memory;
    standin::machine::PixelBuffer buffer;
    DWORD caps_;
    uint32_t mask;
    bool isLost = false;
    std::optional<std::array<uint32_t, 256>> colours;
    FakeSurface* zBuffer = nullptr;
};

// A 16-bit render target with a 16-bit z-buffer attached.
struct TargetWithDepth {
    explicit TargetWithDepth(int width = 16, int height = 16, DWORD memory = DDSCAPS_SYSTEMMEMORY)
        : target(width, height, standin::machine::PixelFormat::rgb565(), DDSCAPS_3DDEVICE | memory),
          depth(width, height, standin::machine::PixelFormat::indexed(16), DDSCAPS_ZBUFFER | memory,
                0xFFFF) {
        target.zBuffer = &depth;
    }
    FakeSurface target;
    FakeSurface depth;
};
