// The framework object's life: starting, presenting, lost surfaces and releasing.
#include "D3DFramework.h"

#include "ReleaseAndClear.h"

#include <initializer_list>

// Takes a DirectDraw and Direct3D setup from creation through presenting to release. Initialize
// has BuildEnvironment create the objects in order of dependence, and ReleaseAll takes them down.
// Every pointer starts null so that ReleaseAll can also undo a build that stopped halfway. Later
// calls judge from the pointers and fullScreen what there is to work on.
CD3DFramework::CD3DFramework()
    : window(nullptr), fullScreen(FALSE), renderWidth(0), renderHeight(0), screenRect{},
      viewportRect{}, frontBuffer(nullptr), backBuffer(nullptr), renderTarget(nullptr),
      zBuffer(nullptr), device(nullptr), viewport(nullptr), directDraw(nullptr),
      direct3D(nullptr), deviceDesc{}, deviceMemoryType(0), zBufferFormat{}, palette(nullptr) {}

CD3DFramework::~CD3DFramework() {
    ReleaseAll();
}

HRESULT CD3DFramework::Initialize(HWND newWindow, GUID* driverGuid, GUID* deviceGuid,
                                  DDSURFACEDESC2* mode, DWORD flags) {
    if (!newWindow || ((flags & FW_FULLSCREEN) && !mode)) return E_INVALIDARG;
    window = newWindow;
    fullScreen = (flags & FW_FULLSCREEN) ? TRUE : FALSE;
    const HRESULT result = BuildEnvironment(driverGuid, deviceGuid, mode, flags);
    if (FAILED(result)) ReleaseAll();
    return result;
}

HRESULT CD3DFramework::BuildEnvironment(GUID* driverGuid, GUID* deviceGuid, DDSURFACEDESC2* mode,
                                        DWORD flags) {
    HRESULT result = createDirectDraw(driverGuid, flags);
    if (FAILED(result)) return result;
    if (deviceGuid && FAILED(result = CreateDirect3D(deviceGuid, flags))) return result;
    if (FAILED(result = CreateBuffers(mode, flags))) return result;
    // Without a device guid the setup ends at the buffers, with no Direct3D objects.
    if (!deviceGuid) return S_OK;
    // The depth buffer comes before the device, because Direct3D expects it attached to the render
    // target when the device is created.
    if ((flags & FW_ZBUFFER) && FAILED(result = CreateZBuffer())) return result;
    if (FAILED(result = Create3DDevice(deviceGuid))) return result;
    return CreateViewport();
}

HRESULT CD3DFramework::Present() {
    if (!frontBuffer) return FWERR_NOTINITIALIZED;
    // Without a back buffer there is nothing to copy or flip, so only the surface's lost state is
    // reported.
    if (!backBuffer) return frontBuffer->IsLost();
    if (fullScreen) return frontBuffer->Flip(nullptr, DDFLIP_WAIT);
    return frontBuffer->Blt(&screenRect, backBuffer, &viewportRect, DDBLT_WAIT, nullptr);
}

HRESULT CD3DFramework::ShowGdiSurface(BOOL redrawFrame) {
    if (!directDraw || !fullScreen) return S_OK;
    directDraw->FlipToGDISurface();
    if (redrawFrame) {
        DrawMenuBar(window);
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME);
    }
    return S_OK;
}

HRESULT CD3DFramework::RestoreLostSurfaces() {
    for (LPDIRECTDRAWSURFACE4 surface : {frontBuffer, backBuffer, zBuffer})
        if (surface && surface->IsLost()) surface->Restore();
    return S_OK;
}

void CD3DFramework::SetWindowOrigin(int x, int y) {
    if (fullScreen) return;
    // An origin of (100, 50) with a 640 x 480 target gives the rectangle (100, 50, 740, 530).
    SetRect(&screenRect, x, y, x + int(renderWidth), y + int(renderHeight));
    if (!backBuffer) viewportRect = screenRect;
}

HRESULT CD3DFramework::ReleaseAll() {
    // Users go before what they use: viewport and device first, then surfaces, and DirectDraw
    // last.
    ReleaseAndClear(viewport);
    ReleaseAndClear(device);
    // The palette hangs on the back buffer, or on the primary when there is none.
    if (palette) {
        if (LPDIRECTDRAWSURFACE4 holder = backBuffer ? backBuffer : frontBuffer)
            holder->SetPalette(nullptr);
    }
    ReleaseAndClear(palette);
    ReleaseAndClear(backBuffer);
    ReleaseAndClear(renderTarget);
    ReleaseAndClear(zBuffer);
    ReleaseAndClear(frontBuffer);
    ReleaseAndClear(direct3D);
    if (directDraw) {
        // Gives up any exclusive hold on the display while the object and window are still known.
        directDraw->SetCooperativeLevel(window, DDSCL_NORMAL);
        ReleaseAndClear(directDraw);
    }
    return S_OK;
}
