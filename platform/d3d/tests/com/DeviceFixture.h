/*
 * Gives each device test its own Direct3D object, device and current viewport, all built over fake
 * DirectDraw surfaces that the tests can inspect directly. The set-up creates them in the order
 * they depend on one another, and the tear-down releases them in reverse.
 */
#pragma once
#include "FakeDirectDraw.h"

#include <machine/Machine.h>

#include <gtest/gtest.h>

// A software device on a 16 x 16 target with a z-buffer, its viewport over the whole target.
class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        standin::machine::Machine::resetForTest();
        ASSERT_EQ(standin::d3d::createDirect3D(&directDraw, "display", &d3d), D3D_OK);
        ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, &surfaces.target, &device, nullptr),
                  D3D_OK);
        ASSERT_EQ(d3d->CreateViewport(&viewport, nullptr), D3D_OK);
        // The viewport joins the device before it is made current, because Direct3D accepts a
        // current viewport only from those added to the device.
        ASSERT_EQ(device->AddViewport(viewport), D3D_OK);
        D3DVIEWPORT2 data = viewportData(0, 0, 16, 16);
        ASSERT_EQ(viewport->SetViewport2(&data), D3D_OK);
        ASSERT_EQ(device->SetCurrentViewport(viewport), D3D_OK);
    }
    void TearDown() override {
        viewport->Release();
        device->Release();
        d3d->Release();
    }

    // The clip volume runs from -1 to 1 both ways with y = 1 at the top, so x = -1 lands on the
    // left edge and x = 1 on the right edge of the given rectangle.
    static D3DVIEWPORT2 viewportData(DWORD x, DWORD y, DWORD width, DWORD height) {
        D3DVIEWPORT2 v{};
        v.dwSize = D3DVIEWPORT2_SIZE;
        v.dwX = x;
        v.dwY = y;
        v.dwWidth = width;
        v.dwHeight = height;
        v.dvClipX = -1;
        v.dvClipY = 1;
        v.dvClipWidth = 2;
        v.dvClipHeight = 2;
        v.dvMinZ = 0;
        v.dvMaxZ = 1;
        return v;
    }

    FakeDirectDraw directDraw;
    TargetWithDepth surfaces;
    IDirect3D3* d3d = nullptr;
    IDirect3DDevice3* device = nullptr;
    IDirect3DViewport3* viewport = nullptr;
};
