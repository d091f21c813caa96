#pragma once
// Everything DirectDraw and Direct3D need to draw into one window: the DirectDraw object with its
// cooperative level (and in full screen the display mode), the primary surface, an optional back
// buffer, the render target, an optional z-buffer and palette, Direct3D, the device and its
// viewport. Each creation step tells the user of its own failure in boxes.
#include <d3d.h>
#include <windows.h>

// Flags of CD3DFramework::Initialize.
inline constexpr DWORD FW_FULLSCREEN = 0x01;
inline constexpr DWORD FW_BACKBUFFER = 0x02;
inline constexpr DWORD FW_ZBUFFER = 0x04;
inline constexpr DWORD FW_STENCIL = 0x08;
inline constexpr DWORD FW_KEEPFPU = 0x10;

inline constexpr HRESULT FWERR_INITFAILED = HRESULT(0x82000000u);
inline constexpr HRESULT FWERR_NODIRECTDRAW = HRESULT(0x82000001u);
inline constexpr HRESULT FWERR_NOCOOPLEVEL = HRESULT(0x82000002u);
inline constexpr HRESULT FWERR_NODIRECT3D = HRESULT(0x82000003u);
inline constexpr HRESULT FWERR_NO3DDEVICE = HRESULT(0x82000004u);
inline constexpr HRESULT FWERR_NOZBUFFER = HRESULT(0x82000005u);
inline constexpr HRESULT FWERR_NOVIEWPORT = HRESULT(0x82000006u);
inline constexpr HRESULT FWERR_NOPRIMARY = HRESULT(0x82000007u);
inline constexpr HRESULT FWERR_NOCLIPPER = HRESULT(0x82000008u);
inline constexpr HRESULT FWERR_BADDISPLAYMODE = HRESULT(0x82000009u);
inline constexpr HRESULT FWERR_NOBACKBUFFER = HRESULT(0x8200000Au);
inline constexpr HRESULT FWERR_NONZEROREFCOUNT = HRESULT(0x8200000Bu);
inline constexpr HRESULT FWERR_NORENDERTARGET = HRESULT(0x8200000Cu);
inline constexpr HRESULT FWERR_NEEDS16BITDESKTOP = HRESULT(0x8200000Du);
inline constexpr HRESULT FWERR_NOTINITIALIZED = HRESULT(0x8200000Eu);
inline constexpr HRESULT FWERR_NOPALETTE = HRESULT(0x8200000Fu);
inline constexpr HRESULT FWERR_SETPALETTEFAILED = HRESULT(0x82000010u);

class CD3DFramework {
public:
    HWND window;
    BOOL fullScreen;
    DWORD renderWidth;
    DWORD renderHeight;
    // Where the frame shows on the screen: the mode's rectangle, or the client area in screen
    // coordinates.
    RECT screenRect;
    // The part of the render target drawn: (0, 0, width, height), or without a back buffer in a
    // window the client area in screen coordinates (drawing goes straight to the primary).
    RECT viewportRect;
    LPDIRECTDRAWSURFACE4 frontBuffer;
    LPDIRECTDRAWSURFACE4 backBuffer;
    LPDIRECTDRAWSURFACE4 renderTarget; // a reference of its own: backBuffer, else frontBuffer
    LPDIRECTDRAWSURFACE4 zBuffer;
    LPDIRECT3DDEVICE3 device;
    LPDIRECT3DVIEWPORT3 viewport;
    LPDIRECTDRAW4 directDraw;
    LPDIRECT3D3 direct3D;
    D3DDEVICEDESC deviceDesc;
    DWORD deviceMemoryType; // where the z-buffer goes: video memory for a hardware device
    DDPIXELFORMAT zBufferFormat;
    LPDIRECTDRAWPALETTE palette; // only in 8-bit palettised modes

    CD3DFramework();
    ~CD3DFramework();
    CD3DFramework(const CD3DFramework&) = delete;
    CD3DFramework& operator=(const CD3DFramework&) = delete;

    // driverGuid goes to DirectDrawCreate as it is; without deviceGuid only DirectDraw and the
    // surfaces are made. mode is required in full screen. On failure everything made is released.
    HRESULT Initialize(HWND window, GUID* driverGuid, GUID* deviceGuid, DDSURFACEDESC2* mode,
                       DWORD flags);
    HRESULT ReleaseAll();
    // Shows the frame: a flip in full screen, a blit to the client area in a window.
    HRESULT Present();
    // In full screen, lets GDI's surface show (for menus and dialogs).
    HRESULT ShowGdiSurface(BOOL redrawFrame);
    HRESULT RestoreLostSurfaces();
    // The client area moved to (x, y) on the screen.
    void SetWindowOrigin(int x, int y);

private:
    HRESULT BuildEnvironment(GUID* driverGuid, GUID* deviceGuid, DDSURFACEDESC2* mode, DWORD flags);
    HRESULT createDirectDraw(GUID* driverGuid, DWORD flags);
    HRESULT CreateDirect3D(GUID* deviceGuid, DWORD flags);
    HRESULT CreateBuffers(DDSURFACEDESC2* mode, DWORD flags);
    HRESULT CreateFullScreenBuffers(DDSURFACEDESC2* mode, DWORD flags);
    HRESULT CreateWindowedBuffers(DWORD flags);
    HRESULT CreatePalette(DDSURFACEDESC2* mode);
    HRESULT CreateZBuffer();
    HRESULT Create3DDevice(GUID* deviceGuid);
    HRESULT CreateViewport();
};
