/*
 * Checks how Device_GetDirectDraw reaches the DirectDraw object through a device's render target,
 * and that it leaves the reference counts right on success and on failure. A fake device hands out
 * a real surface, and the tests read the counts of that surface and its creator.
 */
#include "DeviceDirectDraw.h"

#include <machine/Machine.h>

#include <RefusingD3D.h>

#include <gtest/gtest.h>

namespace {

// A device that renders into a given surface and refuses every query.
struct FakeDevice final : RefusingDevice3 {
    HRESULT WINAPI QueryInterface(REFIID, LPVOID* ppvObj) override {
        *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    // The fake lives on the stack, so its counts are fixed and releasing it destroys nothing.
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI GetRenderTarget(LPDIRECTDRAWSURFACE4* lplpRenderTarget) override {
        if (!target) return E_FAIL;
        // A caller of GetRenderTarget owns a reference to the surface; adding one here lets the
        // tests see whether it was given back.
        target->AddRef();
        *lplpRenderTarget = target;
        return DD_OK;
    }
    LPDIRECTDRAWSURFACE4 target = nullptr;
};

// References of an interface, read by adding one and giving it back.
ULONG referencesOf(IUnknown* object) {
    object->AddRef();
    // Release returns the count that is left, which is the count before the AddRef.
    return object->Release();
}

struct Objects {
    LPDIRECTDRAW4 directDraw = nullptr;
    LPDIRECTDRAWSURFACE4 surface = nullptr;

    Objects() {
        standin::machine::Machine::resetForTest();
        LPDIRECTDRAW first = nullptr;
        EXPECT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        EXPECT_EQ(first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw)),
                  DD_OK);
        // Gives back the first interface, so that the object is held by directDraw alone and its
        // count starts from 1.
        first->Release();
        EXPECT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC2 desc{};
        desc.dwSize = DDSURFACEDESC2_SIZE;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = desc.dwHeight = 4;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
    }
    ~Objects() {
        // The surface goes before the object that created it; the null checks let a test release
        // one of them early.
        if (surface) surface->Release();
        if (directDraw) directDraw->Release();
    }
};

} // namespace

TEST(DeviceGetDirectDraw, HandsOutTheTargetsCreatorAndGivesTheTargetBack) {
    Objects o;
    FakeDevice device;
    device.target = o.surface;

    LPDIRECTDRAW4 got = Device_GetDirectDraw(&device);
    EXPECT_EQ(got, o.directDraw);
    // One reference is held by Objects and one by the returned pointer.
    EXPECT_EQ(referencesOf(o.directDraw), 2u) << "the caller owns one reference";
    EXPECT_EQ(referencesOf(o.surface), 1u);
    got->Release();
}

TEST(DeviceGetDirectDraw, IsNullWhenTheObjectCannotBeReached) {
    EXPECT_EQ(Device_GetDirectDraw(nullptr), nullptr);

    FakeDevice withoutTarget;
    EXPECT_EQ(Device_GetDirectDraw(&withoutTarget), nullptr);

    // A surface whose DirectDraw object is gone has no creator to hand out.
    Objects o;
    o.directDraw->Release();
    // Cleared so that the destructor does not release it a second time.
    o.directDraw = nullptr;
    FakeDevice device;
    device.target = o.surface;
    EXPECT_EQ(Device_GetDirectDraw(&device), nullptr);
    EXPECT_EQ(referencesOf(o.surface), 1u) << "the target is released on failure too";
}
