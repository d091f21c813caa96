/*
 * Answers DirectDraw calls with a failure code and does nothing else: no argument is read, no out
 * parameter is written and no state is kept. A fake derives from one of the two structs and
 * overrides the calls its test drives; a call it did not foresee comes back as a failed HRESULT.
 * The methods of IUnknown are not defined here, so both structs stay abstract and a fake brings
 * its own QueryInterface, AddRef and Release.
 */
#pragma once
// Bases for test fakes of the DirectDraw interfaces: every method but those of IUnknown refuses
// with E_NOTIMPL, so a fake overrides only the calls its test expects.
#include <ddraw.h>

struct RefusingDirectDraw4 : IDirectDraw4 {
    HRESULT WINAPI Compact() override { return E_NOTIMPL; }
    HRESULT WINAPI CreateClipper(DWORD, LPDIRECTDRAWCLIPPER*, IUnknown*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI CreatePalette(DWORD, LPPALETTEENTRY, LPDIRECTDRAWPALETTE*, IUnknown*) override {
        return E_NOTIMPL;
    }
    // The surface pointer keeps whatever the caller put in it, so the result has to be checked
    // before the pointer is used.
    HRESULT WINAPI CreateSurface(LPDDSURFACEDESC2, LPDIRECTDRAWSURFACE4*, IUnknown*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI DuplicateSurface(LPDIRECTDRAWSURFACE4, LPDIRECTDRAWSURFACE4*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI EnumDisplayModes(DWORD, LPDDSURFACEDESC2, LPVOID,
                                    LPDDENUMMODESCALLBACK2) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI FlipToGDISurface() override { return E_NOTIMPL; }
    HRESULT WINAPI GetCaps(LPDDCAPS, LPDDCAPS) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDisplayMode(LPDDSURFACEDESC2) override { return E_NOTIMPL; }
    HRESULT WINAPI GetMonitorFrequency(LPDWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI RestoreDisplayMode() override { return E_NOTIMPL; }
    HRESULT WINAPI SetCooperativeLevel(HWND, DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI SetDisplayMode(DWORD, DWORD, DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI WaitForVerticalBlank(DWORD, HANDLE) override { return E_NOTIMPL; }
    HRESULT WINAPI GetAvailableVidMem(LPDDSCAPS2, LPDWORD, LPDWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI TestCooperativeLevel() override { return E_NOTIMPL; }

protected:
    // Protected and not virtual: a fake cannot be deleted through a pointer to this base, so its
    // lifetime belongs to the derived type.
    ~RefusingDirectDraw4() = default;
};

struct RefusingDirectDrawSurface4 : IDirectDrawSurface4 {
    HRESULT WINAPI AddAttachedSurface(LPDIRECTDRAWSURFACE4) override { return E_NOTIMPL; }
    HRESULT WINAPI Blt(LPRECT, LPDIRECTDRAWSURFACE4, LPRECT, DWORD, LPDDBLTFX) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI BltFast(DWORD, DWORD, LPDIRECTDRAWSURFACE4, LPRECT, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI Flip(LPDIRECTDRAWSURFACE4, DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI GetAttachedSurface(LPDDSCAPS2, LPDIRECTDRAWSURFACE4*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetClipper(LPDIRECTDRAWCLIPPER*) override { return E_NOTIMPL; }
    HRESULT WINAPI GetColorKey(DWORD, LPDDCOLORKEY) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDC(HDC*) override { return E_NOTIMPL; }
    HRESULT WINAPI GetPalette(LPDIRECTDRAWPALETTE*) override { return E_NOTIMPL; }
    HRESULT WINAPI GetSurfaceDesc(LPDDSURFACEDESC2) override { return E_NOTIMPL; }
    // The result is neither DD_OK nor DDERR_SURFACELOST: a caller testing FAILED sees an error,
    // one comparing with DDERR_SURFACELOST does not see a lost surface.
    HRESULT WINAPI IsLost() override { return E_NOTIMPL; }
    // The descriptor is not filled in, so its pixel pointer and pitch mean nothing after this
    // call.
    HRESULT WINAPI Lock(LPRECT, LPDDSURFACEDESC2, DWORD, HANDLE) override { return E_NOTIMPL; }
    HRESULT WINAPI ReleaseDC(HDC) override { return E_NOTIMPL; }
    HRESULT WINAPI Restore() override { return E_NOTIMPL; }
    HRESULT WINAPI SetClipper(LPDIRECTDRAWCLIPPER) override { return E_NOTIMPL; }
    HRESULT WINAPI SetColorKey(DWORD, LPDDCOLORKEY) override { return E_NOTIMPL; }
    HRESULT WINAPI SetPalette(LPDIRECTDRAWPALETTE) override { return E_NOTIMPL; }
    HRESULT WINAPI Unlock(LPRECT) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDDInterface(LPVOID*) override { return E_NOTIMPL; }

protected:
    // As above, destruction goes through the derived fake.
    ~RefusingDirectDrawSurface4() = default;
};
