/*
 * Gives one DirectDraw object its COM interfaces. A traits struct names the types of a version,
 * the facet template turns them into the method bodies the versions share, and the three final
 * classes add the methods whose signatures differ. Typically a call clears its out pointer, checks
 * the arguments, converts the caller's record to DDSURFACEDESC2, asks the object and hands the
 * HRESULT to logged. The facets hold no state but the reference to the object, so a change made
 * through one version is seen through the others.
 */
#pragma once
// The interfaces of versions 1, 2 and 4 of the DirectDraw object: each checks the records of
// its version, forwards to the object and records the call.
#include "CallLog.h"
#include "Clipper.h"
#include "Descriptions.h"
#include "DirectDraw.h"
#include "Palette.h"
#include "Surface.h"

namespace standin::ddraw {

struct DirectDrawV1Traits {
    using Interface = IDirectDraw;
    using SurfaceInterface = IDirectDrawSurface;
    using Desc = DDSURFACEDESC;
    using ModesCallback = LPDDENUMMODESCALLBACK;
    static constexpr const char* kName = "IDirectDraw";
    static SurfaceInterface* of(Surface* s) { return s->v1(); }
};
// Version 2 inherits the record type, the callback type and of from version 1, so its
// CreateSurface hands out IDirectDrawSurface too. Interface and kName are redeclared to hide the
// inherited ones; without the second, calls would be logged as IDirectDraw.
struct DirectDrawV2Traits : DirectDrawV1Traits {
    using Interface = IDirectDraw2;
    static constexpr const char* kName = "IDirectDraw2";
};
struct DirectDrawV4Traits {
    using Interface = IDirectDraw4;
    using SurfaceInterface = IDirectDrawSurface4;
    using Desc = DDSURFACEDESC2;
    using ModesCallback = LPDDENUMMODESCALLBACK2;
    static constexpr const char* kName = "IDirectDraw4";
    static SurfaceInterface* of(Surface* s) { return s->v4(); }
};

// Builds the name a call is logged under: DirectDrawV2Traits with "Compact" gives
// "IDirectDraw2::Compact". The callers keep it in a function-local static, one per instantiation,
// so it is built on the first call only.
template <class T> std::string apiOf(const char* method) {
    return std::string(T::kName) + "::" + method;
}

// object_ must outlive the facet, which holds because the object keeps its facets in unique_ptr
// members. In the logged methods the HRESULT is complete before logged is entered, and the lambda
// can run only after that, so it reads out parameters as the call left them.
template <class T> class DirectDrawFacet : public T::Interface {
public:
    using Desc = typename T::Desc;
    using SurfaceInterface = typename T::SurfaceInterface;

    explicit DirectDrawFacet(DirectDraw& object) : object_(object) {}

    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override {
        static const std::string api = apiOf<T>("QueryInterface");
        return logged(api, object_.queryInterface(riid, ppvObj),
                      [&] { return interfaceName(riid); });
    }
    ULONG WINAPI AddRef() override { return object_.addRef(); }
    // The object holds this facet in a unique_ptr, so a release that ends the object ends the
    // facet too: touch no member after this call.
    ULONG WINAPI Release() override { return object_.release(); }

    HRESULT WINAPI Compact() override {
        static const std::string api = apiOf<T>("Compact");
        return logged(api, object_.compact(), [] { return std::string(); });
    }
    HRESULT WINAPI CreateClipper(DWORD dwFlags, LPDIRECTDRAWCLIPPER* lplpDDClipper,
                                 IUnknown* pUnkOuter) override {
        static const std::string api = apiOf<T>("CreateClipper");
        HRESULT hr = DDERR_INVALIDPARAMS;
        // Cleared before the outer object is looked at, so a refused call leaves null rather than
        // the caller's old value. Aggregation is refused with DDERR_INVALIDPARAMS.
        if (lplpDDClipper) *lplpDDClipper = nullptr;
        if (lplpDDClipper && !pUnkOuter) {
            Clipper* made = nullptr;
            hr = object_.createClipper(api, dwFlags, &made);
            *lplpDDClipper = made;
        }
        return logged(api, hr, [&] {
            return arguments(Hex{dwFlags}, lplpDDClipper ? *lplpDDClipper : nullptr);
        });
    }
    HRESULT WINAPI CreatePalette(DWORD dwFlags, LPPALETTEENTRY lpColorTable,
                                 LPDIRECTDRAWPALETTE* lplpDDPalette, IUnknown* pUnkOuter) override {
        static const std::string api = apiOf<T>("CreatePalette");
        HRESULT hr = DDERR_INVALIDPARAMS;
        if (lplpDDPalette) *lplpDDPalette = nullptr;
        if (lplpDDPalette && !pUnkOuter) {
            Palette* made = nullptr;
            hr = object_.createPalette(api, dwFlags, lpColorTable, &made);
            *lplpDDPalette = made;
        }
        return logged(api, hr, [&] {
            return arguments(Hex{dwFlags}, lplpDDPalette ? *lplpDDPalette : nullptr);
        });
    }
    HRESULT WINAPI CreateSurface(Desc* lpDDSurfaceDesc, SurfaceInterface** lplpDDSurface,
                                 IUnknown* pUnkOuter) override {
        static const std::string api = apiOf<T>("CreateSurface");
        HRESULT hr = DDERR_INVALIDPARAMS;
        if (lplpDDSurface) *lplpDDSurface = nullptr;
        // The size check stands first because toCore reads the record, which may happen only once
        // its size has been accepted.
        if (sizeOk(api, lpDDSurfaceDesc) && lplpDDSurface && !pUnkOuter) {
            Surface* made = nullptr;
            hr = object_.createSurface(api, toCore(*lpDDSurfaceDesc), &made);
            // T::of calls a method on the surface, so a null made must not reach it; the out
            // pointer then keeps the null set above.
            if (made) *lplpDDSurface = T::of(made);
        }
        return logged(api, hr, [&] {
            if (!lpDDSurfaceDesc) return std::string("NULL");
            const Desc& d = *lpDDSurfaceDesc;
            return arguments(Hex{d.dwFlags}, Hex{d.ddsCaps.dwCaps}, d.dwWidth, d.dwHeight,
                             d.dwBackBufferCount, lplpDDSurface ? *lplpDDSurface : nullptr);
        });
    }
    HRESULT WINAPI DuplicateSurface(SurfaceInterface* lpDDSurface,
                                    SurfaceInterface** lplpDupDDSurface) override {
        static const std::string api = apiOf<T>("DuplicateSurface");
        HRESULT hr = DDERR_INVALIDPARAMS;
        Surface* original = Surface::from(lpDDSurface);
        if (lplpDupDDSurface) *lplpDupDDSurface = nullptr;
        if (original && lplpDupDDSurface) {
            Surface* made = nullptr;
            hr = object_.duplicateSurface(api, original, &made);
            if (made) *lplpDupDDSurface = T::of(made);
        }
        return logged(api, hr, [&] {
            return arguments(lpDDSurface, lplpDupDDSurface ? *lplpDupDDSurface : nullptr);
        });
    }
    HRESULT WINAPI EnumDisplayModes(DWORD dwFlags, Desc* lpDDSurfaceDesc, LPVOID lpContext,
                                    typename T::ModesCallback lpEnumModesCallback) override {
        static const std::string api = apiOf<T>("EnumDisplayModes");
        HRESULT hr = DDERR_INVALIDPARAMS;
        // A null description is allowed and means no filter; one that is given must pass the size
        // check. The optional keeps the converted filter alive through the whole enumeration,
        // since only its address is passed on.
        if (lpEnumModesCallback && (!lpDDSurfaceDesc || sizeOk(api, lpDDSurfaceDesc))) {
            std::optional<DDSURFACEDESC2> filter;
            if (lpDDSurfaceDesc) filter = toCore(*lpDDSurfaceDesc);
            hr = object_.enumDisplayModes(
                api, dwFlags, filter ? &*filter : nullptr, [&](DDSURFACEDESC2& mode) {
                    // The callback gets a fresh zeroed record of its own version, on the stack:
                    // the pointer is good only until the callback returns, and what the callback
                    // writes there does not reach mode. Its answer goes back to enumDisplayModes
                    // unchanged.
                    Desc d{};
                    // sizeof tells the versions apart: 1 and 2 use DDSURFACEDESC and take the
                    // first constant, 4 takes the second.
                    d.dwSize = sizeof(Desc) == sizeof(DDSURFACEDESC) ? DDSURFACEDESC_SIZE
                                                                     : DDSURFACEDESC2_SIZE;
                    fromCore(mode, d);
                    return lpEnumModesCallback(&d, lpContext);
                });
        }
        return logged(api, hr, [&] { return arguments(Hex{dwFlags}, lpDDSurfaceDesc); });
    }
    HRESULT WINAPI FlipToGDISurface() override {
        static const std::string api = apiOf<T>("FlipToGDISurface");
        return logged(api, object_.flipToGDISurface(), [] { return std::string(); });
    }
    HRESULT WINAPI GetCaps(LPDDCAPS lpDDDriverCaps, LPDDCAPS lpDDHELCaps) override {
        static const std::string api = apiOf<T>("GetCaps");
        return logged(api, object_.getCaps(api, lpDDDriverCaps, lpDDHELCaps),
                      [&] { return arguments(lpDDDriverCaps, lpDDHELCaps); });
    }
    HRESULT WINAPI GetDisplayMode(Desc* lpDDSurfaceDesc) override {
        static const std::string api = apiOf<T>("GetDisplayMode");
        HRESULT hr = DDERR_INVALIDPARAMS;
        if (sizeOk(api, lpDDSurfaceDesc)) {
            DDSURFACEDESC2 mode{};
            hr = object_.getDisplayMode(api, mode);
            // Converted only on DD_OK, so a failed query does not put an empty mode into the
            // caller's record.
            if (hr == DD_OK) fromCore(mode, *lpDDSurfaceDesc);
        }
        return logged(api, hr, [&] { return arguments(lpDDSurfaceDesc); });
    }
    HRESULT WINAPI GetMonitorFrequency(LPDWORD lpdwFrequency) override {
        static const std::string api = apiOf<T>("GetMonitorFrequency");
        return logged(api, object_.getMonitorFrequency(api, lpdwFrequency), [&] {
            return lpdwFrequency ? arguments(*lpdwFrequency) : std::string("NULL");
        });
    }
    HRESULT WINAPI RestoreDisplayMode() override {
        static const std::string api = apiOf<T>("RestoreDisplayMode");
        return logged(api, object_.restoreDisplayMode(), [] { return std::string(); });
    }
    HRESULT WINAPI SetCooperativeLevel(HWND hWnd, DWORD dwFlags) override {
        static const std::string api = apiOf<T>("SetCooperativeLevel");
        return logged(api, object_.setCooperativeLevel(api, hWnd, dwFlags),
                      [&] { return arguments(hWnd, Hex{dwFlags}); });
    }
    HRESULT WINAPI WaitForVerticalBlank(DWORD dwFlags, HANDLE hEvent) override {
        static const std::string api = apiOf<T>("WaitForVerticalBlank");
        return logged(api, object_.waitForVerticalBlank(dwFlags, hEvent),
                      [&] { return arguments(Hex{dwFlags}, hEvent); });
    }

protected:
    // Protected and not virtual: a facet cannot be deleted through this base from outside, only as
    // the final class that the object's unique_ptr names.
    ~DirectDrawFacet() = default;
    // SetDisplayMode takes three parameters in version 1 and five in versions 2 and 4, so the
    // overrides sit in the final classes and meet here.
    HRESULT setDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD flags) {
        static const std::string api = apiOf<T>("SetDisplayMode");
        return logged(api, object_.setDisplayMode(api, width, height, bits, refresh, flags),
                      [&] { return arguments(width, height, bits, refresh, Hex{flags}); });
    }
    // Caps is DDSCAPS or DDSCAPS2; only dwCaps is read, so the further words of the version 4
    // record have no effect. Null caps are refused without asking the object, while total and free
    // are passed on unchecked, which is why the log line tests them for null.
    template <class Caps> HRESULT getAvailableVidMem(Caps* caps, DWORD* total, DWORD* free) {
        static const std::string api = apiOf<T>("GetAvailableVidMem");
        const HRESULT hr =
            caps ? object_.getAvailableVidMem(api, caps->dwCaps, total, free) : DDERR_INVALIDPARAMS;
        return logged(api, hr, [&] {
            return arguments(Hex{caps ? caps->dwCaps : 0}, total ? *total : 0, free ? *free : 0);
        });
    }

    DirectDraw& object_;
};

class DirectDrawV1 final : public DirectDrawFacet<DirectDrawV1Traits> {
public:
    using DirectDrawFacet::DirectDrawFacet;
    DirectDraw& object() { return object_; }
    HRESULT WINAPI SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP) override {
        // Version 1 has no refresh rate or flags, so 640, 480, 8 is forwarded as 640, 480, 8, 0,
        // 0.
        return setDisplayMode(dwWidth, dwHeight, dwBPP, 0, 0);
    }
};

class DirectDrawV2 final : public DirectDrawFacet<DirectDrawV2Traits> {
public:
    using DirectDrawFacet::DirectDrawFacet;
    DirectDraw& object() { return object_; }
    HRESULT WINAPI SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate,
                                  DWORD dwFlags) override {
        return setDisplayMode(dwWidth, dwHeight, dwBPP, dwRefreshRate, dwFlags);
    }
    HRESULT WINAPI GetAvailableVidMem(LPDDSCAPS lpDDSCaps, LPDWORD lpdwTotal,
                                      LPDWORD lpdwFree) override {
        return getAvailableVidMem(lpDDSCaps, lpdwTotal, lpdwFree);
    }
};

class DirectDrawV4 final : public DirectDrawFacet<DirectDrawV4Traits> {
public:
    using DirectDrawFacet::DirectDrawFacet;
    DirectDraw& object() { return object_; }
    HRESULT WINAPI SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate,
                                  DWORD dwFlags) override {
        return setDisplayMode(dwWidth, dwHeight, dwBPP, dwRefreshRate, dwFlags);
    }
    HRESULT WINAPI GetAvailableVidMem(LPDDSCAPS2 lpDDSCaps, LPDWORD lpdwTotal,
                                      LPDWORD lpdwFree) override {
        return getAvailableVidMem(lpDDSCaps, lpdwTotal, lpdwFree);
    }
    HRESULT WINAPI TestCooperativeLevel() override {
        static const std::string api = apiOf<DirectDrawV4Traits>("TestCooperativeLevel");
        return logged(api, object_.testCooperativeLevel(api), [] { return std::string(); });
    }
};

} // namespace standin::ddraw
