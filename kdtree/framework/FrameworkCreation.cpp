// The framework object's creation steps; each tells the user of its own failure.
#include "D3DFramework.h"

#include "Descriptions.h"
#include "ErrorBoxes.h"

#include <cstring>

namespace {

// The first 16-bit format with exactly the requested flags, else the last one with them.
HRESULT CALLBACK depthFormatEnumCallback(LPDDPIXELFORMAT format, LPVOID context) {
    // The context is both request and answer: its dwFlags say what is wanted, and a format copied
    // over it has the same flags, so later comparisons still hold.
    auto* wanted = static_cast<DDPIXELFORMAT*>(context);
    if (!format || !wanted) return D3DENUMRET_CANCEL;
    // The flags must be equal, not merely include the request: when DDPF_ZBUFFER alone is wanted,
    // a format that also has DDPF_STENCILBUFFER is passed over.
    if (format->dwFlags != wanted->dwFlags) return D3DENUMRET_OK;
    *wanted = *format;
    // A 16-bit depth ends the search, while any other is kept until a later match replaces it.
    // Depths of 24, 16 and 32 leave the 16-bit format; 24 and then 32 leave the 32-bit one.
    return format->dwZBufferBitDepth == 16 ? D3DENUMRET_CANCEL : D3DENUMRET_OK;
}

// A buffer surface that could not be made: its boxes; running out of video memory is said too
// and passed on.
HRESULT BufferFailure(HRESULT result, const char* what, HRESULT code) {
    ShowErrorBoxes({"error in CreateBuffers", what});
    if (result != DDERR_OUTOFVIDEOMEMORY) return code;
    ShowErrorBoxes({"error in CreateBuffers", "Out of video memory"});
    return DDERR_OUTOFVIDEOMEMORY;
}

// Returns 0 when the surface cannot be described, which CreatePalette treats like any depth other
// than 8: no palette is made.
DWORD BitCountOf(LPDIRECTDRAWSURFACE4 surface) {
    DDSURFACEDESC2 desc;
    Desc_InitSurface(desc, 0, 0);
    if (FAILED(surface->GetSurfaceDesc(&desc))) return 0;
    return desc.ddpfPixelFormat.dwRGBBitCount;
}

} // namespace

// Reaches IDirectDraw4 through the older interface that DirectDrawCreate hands out, then sets the
// cooperative level, which has to precede the display mode and the surfaces. The members window
// and fullScreen must be set before the call.
HRESULT CD3DFramework::createDirectDraw(GUID* driverGuid, DWORD flags) {
    LPDIRECTDRAW first = nullptr;
    if (FAILED(DirectDrawCreate(driverGuid, &first, nullptr))) {
        ShowErrorBoxes({"Error in function 'CD3DFramework::createDirectDraw'\n"
                        "Function 'DirectDrawCreate' failed\n"
                        "Cannot create a DirectDraw object"});
        return FWERR_NODIRECTDRAW;
    }
    const HRESULT queried =
        first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<LPVOID*>(&directDraw));
    // After a successful query directDraw holds a reference of its own, so the first interface is
    // given up in either case.
    first->Release();
    if (FAILED(queried)) {
        // As in the other steps, a failed creation leaves the member null, so that cleanup does
        // not take it for a reference held.
        directDraw = nullptr;
        ShowErrorBoxes({"Error in function 'CD3DFramework::createDirectDraw'\n"
                        "Function 'QueryInterface' failed\n"
                        "Could not query IDirectDraw4 interface"});
        return FWERR_NODIRECTDRAW;
    }
    // Changing the display mode and flipping need exclusive full-screen access; a window shares
    // the display under DDSCL_NORMAL.
    DWORD level = fullScreen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT |
                                   DDSCL_ALLOWMODEX
                             : DDSCL_NORMAL;
    // DDSCL_FPUSETUP tells Direct3D that the program keeps the FPU in single precision with
    // exceptions off, which spares it from setting that state itself. FW_KEEPFPU is for callers
    // that cannot promise this.
    if (!(flags & FW_KEEPFPU)) level |= DDSCL_FPUSETUP;
    if (FAILED(directDraw->SetCooperativeLevel(window, level))) {
        ShowErrorBoxes({"Error in function 'CD3DFramework::createDirectDraw'\n"
                        "Function 'SetCooperativeLevel' failed\n"
                        "Could not set the cooperative level"});
        return FWERR_NOCOOPLEVEL;
    }
    return S_OK;
}

// Needs directDraw and a non-null deviceGuid. Besides direct3D it settles deviceDesc,
// deviceMemoryType and zBufferFormat, from which CreateZBuffer later builds its surface.
HRESULT CD3DFramework::CreateDirect3D(GUID* deviceGuid, DWORD flags) {
    if (FAILED(directDraw->QueryInterface(IID_IDirect3D3, reinterpret_cast<LPVOID*>(&direct3D)))) {
        direct3D = nullptr;
        ShowErrorBoxes({"error in CreateDirect3D", "Couldn't query the Direct3D interface"});
        return FWERR_NODIRECT3D;
    }
    D3DFINDDEVICESEARCH search;
    std::memset(&search, 0, sizeof search);
    search.dwSize = D3DFINDDEVICESEARCH_SIZE;
    search.dwFlags = D3DFDS_GUID;
    search.guid = *deviceGuid;
    D3DFINDDEVICERESULT found;
    std::memset(&found, 0, sizeof found);
    found.dwSize = D3DFINDDEVICERESULT_SIZE;
    if (FAILED(direct3D->FindDevice(&search, &found))) {
        ShowErrorBoxes({"error in CreateDirect3D", "Couldn't find the specified device"});
        return FWERR_NODIRECT3D;
    }
    // FindDevice reports a hardware and a software description; a hardware one with dwFlags 0 is
    // empty, which marks a software device.
    const bool hardware = found.ddHwDesc.dwFlags != 0;
    // The z-buffer has to lie where the rasterizer works: video memory for hardware, system memory
    // for software.
    deviceMemoryType = hardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    deviceDesc = hardware ? found.ddHwDesc : found.ddSwDesc;

    // The zeroed dwSize doubles as the sign that nothing was found, because only a format copied
    // by the callback fills it in.
    std::memset(&zBufferFormat, 0, sizeof zBufferFormat);
    zBufferFormat.dwFlags = (flags & FW_STENCIL) ? DDPF_ZBUFFER | DDPF_STENCILBUFFER : DDPF_ZBUFFER;
    direct3D->EnumZBufferFormats(*deviceGuid, depthFormatEnumCallback, &zBufferFormat);
    // The size is tested rather than the enumeration's result: an enumeration without a matching
    // format leaves 0 here.
    if (zBufferFormat.dwSize != DDPIXELFORMAT_SIZE) {
        ShowErrorBoxes(
            {"error in CreateDirect3D", "Device doesn't support requested z buffer format"});
        return FWERR_NOZBUFFER;
    }
    return S_OK;
}

// The surfaces come first because the palette is attached to one of them and renderTarget refers
// to one of them.
HRESULT CD3DFramework::CreateBuffers(DDSURFACEDESC2* mode, DWORD flags) {
    HRESULT result = fullScreen ? CreateFullScreenBuffers(mode, flags) : CreateWindowedBuffers(flags);
    if (FAILED(result) || FAILED(result = CreatePalette(mode))) return result;
    renderTarget = (flags & FW_BACKBUFFER) ? backBuffer : frontBuffer;
    // The surface now has two members pointing to it, and each needs its own reference to release.
    renderTarget->AddRef();
    return S_OK;
}

// Sets the mode before making the primary, since a primary surface takes its size and format from
// the current display mode. Both rectangles start at (0, 0): a mode of 640 by 480 gives (0, 0,
// 640, 480).
HRESULT CD3DFramework::CreateFullScreenBuffers(DDSURFACEDESC2* mode, DWORD flags) {
    SetRect(&screenRect, 0, 0, int(mode->dwWidth), int(mode->dwHeight));
    viewportRect = screenRect;
    renderWidth = mode->dwWidth;
    renderHeight = mode->dwHeight;

    const DWORD bits = mode->ddpfPixelFormat.dwRGBBitCount;
    // 320 by 200 at 8 bits can be had as Mode X too, which the cooperative level allows; the flag
    // asks for the standard VGA mode.
    const bool vgaMode = mode->dwWidth == 320 && mode->dwHeight == 200 && bits == 8;
    const HRESULT modeSet = directDraw->SetDisplayMode(
        mode->dwWidth, mode->dwHeight, bits, mode->dwRefreshRate, vgaMode ? DDSDM_STANDARDVGAMODE : 0);
    if (FAILED(modeSet)) {
        if (modeSet == DDERR_UNSUPPORTED)
            ShowErrorBoxes({"error in CreateBuffers", "Unsupported Display Mode"});
        return FWERR_BADDISPLAYMODE;
    }

    DDSURFACEDESC2 desc;
    Desc_InitSurface(desc, DDSD_CAPS, DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE);
    // With a back buffer the primary is made as a flipping chain: one CreateSurface call makes
    // both surfaces.
    if (flags & FW_BACKBUFFER) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
    }
    HRESULT result = directDraw->CreateSurface(&desc, &frontBuffer, nullptr);
    if (FAILED(result)) {
        frontBuffer = nullptr;
        return BufferFailure(result, "Cannot create primary surface", FWERR_NOPRIMARY);
    }
    if (flags & FW_BACKBUFFER) {
        // The back buffer already exists as part of the chain, so it is looked up, not created;
        // GetAttachedSurface adds the reference that backBuffer holds.
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        if (FAILED(result = frontBuffer->GetAttachedSurface(&caps, &backBuffer))) {
            backBuffer = nullptr;
            return BufferFailure(result, "Cannot get/create the back buffer", FWERR_NOBACKBUFFER);
        }
    }
    return S_OK;
}

HRESULT CD3DFramework::CreateWindowedBuffers(DWORD flags) {
    GetClientRect(window, &viewportRect);
    // GetClientRect starts at (0, 0), so the corners are converted for screenRect. A client area
    // of 640 by 480 whose corner is at (100, 50) on the screen gives (100, 50, 740, 530), while
    // viewportRect stays (0, 0, 640, 480).
    POINT topLeft{viewportRect.left, viewportRect.top};
    POINT bottomRight{viewportRect.right, viewportRect.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    SetRect(&screenRect, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    renderWidth = DWORD(viewportRect.right - viewportRect.left);
    renderHeight = DWORD(viewportRect.bottom - viewportRect.top);

    const bool withBackBuffer = flags & FW_BACKBUFFER;
    DDSURFACEDESC2 desc;
    // The primary is a 3D target only when the device draws straight into it; otherwise it just
    // receives the blits.
    Desc_InitSurface(desc, DDSD_CAPS,
                     DDSCAPS_PRIMARYSURFACE | (withBackBuffer ? 0 : DDSCAPS_3DDEVICE));
    HRESULT result = directDraw->CreateSurface(&desc, &frontBuffer, nullptr);
    if (FAILED(result)) {
        frontBuffer = nullptr;
        return BufferFailure(result, "Cannot create primary surface", FWERR_NOPRIMARY);
    }

    LPDIRECTDRAWCLIPPER clipper = nullptr;
    if (FAILED(directDraw->CreateClipper(0, &clipper, nullptr))) {
        ShowErrorBoxes({"error in CreateBuffers", "Could not create clipper"});
        return FWERR_NOCLIPPER;
    }
    // The primary covers the whole desktop. A clipper tied to the window follows its visible
    // region, so blits stay out of windows lying over it.
    clipper->SetHWnd(0, window);
    frontBuffer->SetClipper(clipper);
    // SetClipper gave the surface its own reference, so the clipper lives on with frontBuffer.
    clipper->Release();

    if (!withBackBuffer) {
        // Drawing goes directly to the desktop's surface here, so the viewport rectangle must be
        // in screen coordinates as well.
        viewportRect = screenRect;
        return S_OK;
    }
    // A windowed primary cannot be flipped, so the back buffer is a separate plain surface, sized
    // to the client area as it is now.
    Desc_InitSurface(desc, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH,
                     DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
    desc.dwWidth = renderWidth;
    desc.dwHeight = renderHeight;
    if (FAILED(result = directDraw->CreateSurface(&desc, &backBuffer, nullptr))) {
        backBuffer = nullptr;
        return BufferFailure(result, "Could not create the backbuffer", FWERR_NOBACKBUFFER);
    }
    return S_OK;
}

// In an 8-bit palettised mode: a palette from the system palette, its entries marked as the
// system palette's use allows, on the back buffer (on the primary when there is none). Without a
// mode description the primary's bit count decides.
HRESULT CD3DFramework::CreatePalette(DDSURFACEDESC2* mode) {
    const DWORD bits = mode ? mode->ddpfPixelFormat.dwRGBBitCount : BitCountOf(frontBuffer);
    if (bits != 8) return S_OK;
    const HDC screen = GetDC(nullptr);
    // Without RC_PALETTE the screen device has no system palette to copy, which counts as success
    // with palette left null.
    if (!(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE)) {
        ReleaseDC(nullptr, screen);
        return S_OK;
    }
    PALETTEENTRY entries[256] = {};
    GetSystemPaletteEntries(screen, 0, 256, entries);
    const UINT use = GetSystemPaletteUse(screen);
    ReleaseDC(nullptr, screen);
    for (int i = 0; i < 256; ++i) {
        // When Windows keeps its static colours, entries 0 to 9 and 246 to 255 are read-only to
        // Direct3D, and the 236 between them get 0xFF. With any other use the flags stay as read.
        if (use == SYSPAL_NOSTATIC)
            entries[i].peFlags = PC_NOCOLLAPSE;
        else if (use == SYSPAL_STATIC)
            entries[i].peFlags = (i < 10 || i > 245) ? D3DPAL_READONLY : 0xFF;
    }

    const char* during = fullScreen ? "this occurred during fullscreen mode"
                                    : "this occurred during windowed mode";
    if (FAILED(directDraw->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr))) {
        palette = nullptr;
        ShowErrorBoxes({"error in CreateBuffers", "Could not create the palette", during});
        return FWERR_NOPALETTE;
    }
    const LPDIRECTDRAWSURFACE4 holder = backBuffer ? backBuffer : frontBuffer;
    if (FAILED(holder->SetPalette(palette))) {
        ShowErrorBoxes({"error in CreateBuffers", "Could not set the palette", during});
        return FWERR_SETPALETTEFAILED;
    }
    return S_OK;
}

HRESULT CD3DFramework::CreateZBuffer() {
    // A device that removes hidden surfaces without a z-buffer gets none, so zBuffer can stay null
    // after success.
    if (deviceDesc.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR) return S_OK;
    DDSURFACEDESC2 desc;
    Desc_InitSurface(desc, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT,
                     DDSCAPS_ZBUFFER | deviceMemoryType);
    desc.dwWidth = renderWidth;
    desc.dwHeight = renderHeight;
    // Copying the whole format also brings its dwSize, which CreateDirect3D has checked.
    desc.ddpfPixelFormat = zBufferFormat;
    const HRESULT result = directDraw->CreateSurface(&desc, &zBuffer, nullptr);
    if (FAILED(result)) {
        zBuffer = nullptr;
        if (result == DDERR_OUTOFVIDEOMEMORY) {
            ShowErrorBoxes({"error in CreateZBuffer", "Out of video memory"});
            return DDERR_OUTOFVIDEOMEMORY;
        }
        ShowErrorBoxes({"error in CreateZBuffer", "Could not create a z buffer surface"});
        return FWERR_NOZBUFFER;
    }
    // A device finds its z-buffer through the render target, so this attachment has to be made
    // before Create3DDevice.
    if (FAILED(renderTarget->AddAttachedSurface(zBuffer))) {
        ShowErrorBoxes({"error in CreateZBuffer", "Could not attach z buffer to rend surf"});
        return FWERR_NOZBUFFER;
    }
    return S_OK;
}

// The device draws into renderTarget for good, so that surface must carry DDSCAPS_3DDEVICE, as the
// buffer steps arrange.
HRESULT CD3DFramework::Create3DDevice(GUID* deviceGuid) {
    if (FAILED(direct3D->CreateDevice(*deviceGuid, renderTarget, &device, nullptr))) {
        device = nullptr;
        ShowErrorBoxes({"error in Create3DDevice", "Couldn't create the D3DDevice"});
        return FWERR_NO3DDEVICE;
    }
    return S_OK;
}

HRESULT CD3DFramework::CreateViewport() {
    D3DVIEWPORT2 description;
    Desc_InitViewport(description, renderWidth, renderHeight);
    const char* failure = nullptr;
    // The order matters: a viewport must belong to a device before its data can be set or it can
    // become current. The chain stops at the first failing step, whose text goes into the box.
    if (FAILED(direct3D->CreateViewport(&viewport, nullptr))) {
        viewport = nullptr;
        failure = "Could not create a viewport";
    } else if (FAILED(device->AddViewport(viewport))) {
        failure = "Could not add the viewport";
    } else if (FAILED(viewport->SetViewport2(&description))) {
        failure = "Couldn't set the viewport data";
    } else if (FAILED(device->SetCurrentViewport(viewport))) {
        failure = "Could not set current viewport to device";
    }
    if (!failure) return S_OK;
    ShowErrorBoxes({"error in CreateViewport", failure});
    return FWERR_NOVIEWPORT;
}
