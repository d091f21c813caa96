#pragma once
// A machine with the enumeration's lists, a window to render into and the framework object.
#include "D3DEnum.h"
#include "D3DFramework.h"
#include "EnumMachine.h"

#include <gtest/gtest.h>

class FrameworkTest : public ::testing::Test {
protected:
    // The window's client area lies at (kClientX, kClientY) on the screen.
    static constexpr int kWindowX = 40, kWindowY = 30;

    void TearDown() override { Stop(); }
    // Releases the framework and closes the window; Start does it first.
    virtual void Stop();

    // A fresh machine set by keys, enumerated, with a 320 x 240 window shown.
    void Start(const ProfileKeys& keys = {});

    // The device of the selected driver with this GUID, and its mode of this size.
    D3DEnum_Device* Device(const GUID& kind);
    DDSURFACEDESC2* Mode(const GUID& kind, DWORD width, DWORD height, DWORD bits);

    // Initialize with the selected driver, the device of the kind (null: none) and the mode.
    HRESULT Initialize(const GUID* kind, DWORD flags, DWORD width = 640, DWORD height = 480,
                       DWORD bits = 16);

    // Nothing of DirectDraw is left, the display shows the desktop mode and nobody holds it.
    void ExpectAllReleased();

    RECT ClientOnScreen();

    standin::machine::Machine* machine = nullptr;
    HWND window = nullptr;
    CD3DFramework framework;
};
