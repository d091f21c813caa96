/*
 * Sets up what a framework test runs against and takes it down again. Start calls Stop first, so
 * one test body may start several times; it then enumerates the devices of a new machine and opens
 * a window. Initialize picks its device and mode from those enumerated lists and passes pointers
 * into them, so Start must have run before it.
 */
#include "FrameworkFixture.h"

#include <ddraw/DirectDraw.h>

void FrameworkTest::Stop() {
    // The framework lets go of its objects while their window still exists. The null handle makes
    // a repeated Stop, as from TearDown, skip DestroyWindow.
    framework.ReleaseAll();
    if (window) DestroyWindow(window);
    window = nullptr;
}

void FrameworkTest::Start(const ProfileKeys& keys) {
    Stop();
    machine = &StartMachine(keys);
    ASSERT_EQ(D3DEnum_EnumerateDevices(nullptr), S_OK);
    window = CreateTestWindow(kWindowX, kWindowY, 320, 240);
    ASSERT_NE(window, nullptr);
}

D3DEnum_Device* FrameworkTest::Device(const GUID& kind) {
    for (D3DEnum_Device* device = g_SelectedDriver->devices; device; device = device->next)
        if (device->guid == kind) return device;
    return nullptr;
}

DDSURFACEDESC2* FrameworkTest::Mode(const GUID& kind, DWORD width, DWORD height, DWORD bits) {
    // The kind must be among the selected driver's devices, since the result is dereferenced at
    // once.
    for (D3DEnum_Mode* mode = Device(kind)->modes; mode; mode = mode->next)
        if (mode->surfaceDesc.dwWidth == width && mode->surfaceDesc.dwHeight == height &&
            mode->surfaceDesc.ddpfPixelFormat.dwRGBBitCount == bits)
            return &mode->surfaceDesc;
    return nullptr;
}

HRESULT FrameworkTest::Initialize(const GUID* kind, DWORD flags, DWORD width, DWORD height,
                                  DWORD bits) {
    // A start without a device still needs a mode, so the RGB device's list supplies it.
    const GUID& modesOf = kind ? *kind : IID_IDirect3DRGBDevice;
    return framework.Initialize(window, &g_SelectedDriver->guid,
                                kind ? &Device(*kind)->guid : nullptr,
                                Mode(modesOf, width, height, bits), flags);
}

void FrameworkTest::ExpectAllReleased() {
    EXPECT_EQ(framework.frontBuffer, nullptr);
    EXPECT_EQ(framework.backBuffer, nullptr);
    EXPECT_EQ(framework.renderTarget, nullptr);
    EXPECT_EQ(framework.zBuffer, nullptr);
    EXPECT_EQ(framework.device, nullptr);
    EXPECT_EQ(framework.viewport, nullptr);
    EXPECT_EQ(framework.directDraw, nullptr);
    EXPECT_EQ(framework.direct3D, nullptr);
    EXPECT_EQ(framework.palette, nullptr);
    EXPECT_TRUE(standin::ddraw::liveObjects().empty());
    EXPECT_EQ(machine->display().mode(), machine->display().desktopMode());
}

RECT FrameworkTest::ClientOnScreen() {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}
