/*
 * Builds, rebuilds and tears down the 3D framework and the scene's device objects that live on it.
 * The scene objects are set up after the framework and released before it, since they need its
 * device. A hardware device that fails to start is replaced by a software one. Env_RenderFrame
 * drives one frame through camera, scene, statistics and presentation, while g_PauseCount decides
 * g_Ready.
 */
#include "Environment.h"

#include "Camera.h"
#include "D3DEnum.h"
#include "ErrorMessages.h"
#include "Render.h"
#include "Scene.h"
#include "Statistics.h"
#include "ViewerState.h"

#include <new>

CD3DFramework* g_Framework = nullptr;
int g_PauseCount = 0;

namespace {

void releaseEnvironment() {
    App_ReleaseDeviceObjects(g_Framework->device, g_Framework->viewport);
}

} // namespace

HRESULT Env_Create(HWND window) {
    g_Framework = new (std::nothrow) CD3DFramework;
    if (!g_Framework) return E_OUTOFMEMORY;
    return Env_Initialize(window);
}

HRESULT Env_Initialize(HWND window) {
    D3DEnum_Driver* driver = nullptr;
    D3DEnum_Device* device = nullptr;
    const HRESULT selected = D3DEnum_GetSelection(&driver, &device);
    if (FAILED(selected)) return selected;
    DWORD flags = FW_ZBUFFER | FW_BACKBUFFER;
    if (!g_Windowed) flags |= FW_FULLSCREEN;
    DDSURFACEDESC2* mode = device->currentMode ? &device->currentMode->surfaceDesc : nullptr;
    HRESULT code = g_Framework->Initialize(window, driver->guidPtr, device->guidPtr, mode, flags);
    if (SUCCEEDED(code)) {
        code = App_SetupDevice(g_Framework->device, g_Framework->viewport);
        if (SUCCEEDED(code)) return 0;
        releaseEnvironment();
        g_Framework->ReleaseAll();
    }
    // Only a hardware device gets a second try; a software device returns its failure, which ends
    // the recursion.
    if (!device->hardware) return code;
    ShowErrorMessage(code, 2);
    const HRESULT picked = D3DEnum_PickDefault(PICK_SOFTWAREONLY);
    if (FAILED(picked)) return picked;
    D3DEnum_GetSelection(&driver, &device);
    // Has to follow the newly picked device before the recursive call derives its full-screen flag
    // from it.
    g_Windowed = device->windowed;
    return Env_Initialize(window);
}

HRESULT Env_Change(HWND window) {
    releaseEnvironment();
    HRESULT code = g_Framework->ReleaseAll();
    if (SUCCEEDED(code)) {
        // Puts the window back at its remembered place, out of the topmost group, before the
        // framework starts on it.
        if (g_Windowed)
            SetWindowPos(window, HWND_NOTOPMOST, g_WindowRect.left, g_WindowRect.top,
                         g_WindowRect.right - g_WindowRect.left,
                         g_WindowRect.bottom - g_WindowRect.top, SWP_SHOWWINDOW);
        code = Env_Initialize(window);
        if (SUCCEEDED(code)) return 0;
    }
    ShowErrorMessage(code, 1);
    DestroyWindow(window);
    return code;
}

HRESULT Env_RenderFrame(HWND window) {
    if (!g_Framework) return 0;
    // Fails for instance while another program holds exclusive mode. The frame is skipped as a
    // success, because RenderWhenIdle destroys the window on a failure.
    if (FAILED(g_Framework->directDraw->TestCooperativeLevel())) return 0;
    if (FAILED(App_MoveCamera(g_Framework->device))) return E_FAIL;
    if (FAILED(App_Render(g_Framework->device, g_Framework->viewport, g_Framework->viewportRect)))
        return E_FAIL;
    DrawStatistics(window);
    if (g_Framework->Present() == DDERR_SURFACELOST) g_Framework->RestoreLostSurfaces();
    return 0;
}

void Env_Cleanup(HWND) {
    if (g_Framework) {
        // Needs the device, so it comes before the framework is deleted.
        App_Shutdown(g_Framework->device, g_Framework->viewport);
        delete g_Framework;
        g_Framework = nullptr;
    }
    g_Active = 0;
    g_Ready = 0;
}

void Env_Pause(BOOL pause) {
    // Only the outermost pause brings the GDI surface forward, so that dialogs can be seen in full
    // screen.
    if (pause && g_PauseCount == 0 && g_Framework) g_Framework->ShowGdiSurface(TRUE);
    // Calls must pair up: TRUE, TRUE, FALSE leaves a count of 1 and g_Ready 0, and one more FALSE
    // makes it ready.
    g_PauseCount += pause ? 1 : -1;
    g_Ready = g_PauseCount == 0 ? 1 : 0;
}
