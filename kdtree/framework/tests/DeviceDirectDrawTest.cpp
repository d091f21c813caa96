#include "DeviceDirectDraw.h"

#include <gtest/gtest.h>

namespace {

// Counts references and refuses every query.
template <typename Interface> struct Counted : Interface {
    HRESULT WINAPI QueryInterface(REFIID, LPVOID* ppvObj) override {
        *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return ++references; }
    ULONG WINAPI Release() override { return --references; }
    ULONG references = 1;
};

struct FakeDirectDraw : Counted<IDirectDraw4> {};

struct FakeSurface : Counted<IDirectDrawSurface4> {
    HRESULT WINAPI GetDDInterface(LPVOID* lplpDD) override {
        if (!creator) return E_FAIL;
        creator->AddRef();
        *lplpDD = static_cast<IDirectDraw4*>(creator);
        return DD_OK;
    }
    FakeDirectDraw* creator = nullptr;
};

struct FakeDevice : Counted<IDirect3DDevice3> {
    HRESULT WINAPI GetRenderTarget(LPDIRECTDRAWSURFACE4* lplpRenderTarget) override {
        if (!target) return E_FAIL;
        target->AddRef();
        *lplpRenderTarget = target;
        return DD_OK;
    }
    FakeSurface* target = nullptr;
};

} // namespace

TEST(DeviceGetDirectDraw, HandsOutTheTargetsCreatorAndGivesTheTargetBack) {
    FakeDirectDraw directDraw;
    FakeSurface target;
    target.creator = &directDraw;
    FakeDevice device;
    device.target = &target;

    EXPECT_EQ(Device_GetDirectDraw(&device), &directDraw);
    EXPECT_EQ(directDraw.references, 2u) << "the caller owns one reference";
    EXPECT_EQ(target.references, 1u);
}

TEST(DeviceGetDirectDraw, IsNullWhenTheObjectCannotBeReached) {
    EXPECT_EQ(Device_GetDirectDraw(nullptr), nullptr);

    FakeDevice withoutTarget;
    EXPECT_EQ(Device_GetDirectDraw(&withoutTarget), nullptr);

    FakeSurface orphan;
    FakeDevice device;
    device.target = &orphan;
    EXPECT_EQ(Device_GetDirectDraw(&device), nullptr);
    EXPECT_EQ(orphan.references, 1u) << "the target is released on failure too";
}
