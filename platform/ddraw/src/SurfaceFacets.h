/*
 * Gives one core Surface three COM faces, made from a single template and a traits type for each
 * version. A call turns surface pointers back into core objects, runs the core method and passes
 * its result through logged, with the arguments as text. The core works with the version 4
 * records, so older ones are converted on the way in or out. The faces keep no state beyond a
 * reference to the surface, and AddRef and Release go to it as well, so they share one count. The
 * final classes at the end add the methods whose form depends on the version.
 */
#pragma once
// The interfaces of versions 1, 2 and 4 of a surface: each checks the records of its version,
// forwards to the surface and records the call.
#include "CallLog.h"
#include "Descriptions.h"
#include "Surface.h"

namespace standin::ddraw {

// What the template needs to know of a version: its interface, its two record types, the name used
// in logs and faults, and how to get that face from a core surface.
struct SurfaceV1Traits {
    using Interface = IDirectDrawSurface;
    using Desc = DDSURFACEDESC;
    using Caps = DDSCAPS;
    static constexpr const char* kName = "IDirectDrawSurface";
    static Interface* of(Surface* s) { return s->v1(); }
};
// Shares the records of version 1. The interface, kName and of must be declared again, or calls
// would be logged under version 1 and hand out its pointers.
struct SurfaceV2Traits : SurfaceV1Traits {
    using Interface = IDirectDrawSurface2;
    static constexpr const char* kName = "IDirectDrawSurface2";
    static Interface* of(Surface* s) { return s->v2(); }
};
// Stands alone because both of its record types differ from those of the older versions.
struct SurfaceV4Traits {
    using Interface = IDirectDrawSurface4;
    using Desc = DDSURFACEDESC2;
    using Caps = DDSCAPS2;
    static constexpr const char* kName = "IDirectDrawSurface4";
    static Interface* of(Surface* s) { return s->v4(); }
};

// Builds names such as IDirectDrawSurface2::Blt. The core looks up faults by this text, so a fault
// can be aimed at one version of a method.
template <class T> std::string surfaceApi(const char* method) {
    return std::string(T::kName) + "::" + method;
}

// Holds the methods that the versions share. Each builds its api name once, in a static local, and
// since the template is instantiated per version the names stay apart.
template <class T> class SurfaceFacet : public T::Interface {
public:
    using Self = typename T::Interface;
    using Desc = typename T::Desc;

    // Takes no count on the surface, which must therefore outlive this face.
    explicit SurfaceFacet(Surface& surface) : surface_(surface) {}
    Surface& surface() { return surface_; }

    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override {
        static const std::string api = surfaceApi<T>("QueryInterface");
        // The argument text is passed as a callable, so it is built only if logged calls it, and
        // after the core method has run.
        return logged(api, surface_.queryInterface(riid, ppvObj),
                      [&] { return interfaceName(riid); });
    }
    // Counting is passed on without a log entry, unlike the other calls.
    ULONG WINAPI AddRef() override { return surface_.addRef(); }
    ULONG WINAPI Release() override { return surface_.release(); }

    HRESULT WINAPI AddAttachedSurface(Self* lpDDSAttachedSurface) override {
        static const std::string api = surfaceApi<T>("AddAttachedSurface");
        Surface* attached = Surface::from(lpDDSAttachedSurface);
        // A pointer that yields no core surface is refused here, so addAttachedSurface gets a
        // non-null one.
        return logged(api, attached ? surface_.addAttachedSurface(api, attached) : DDERR_INVALIDPARAMS,
                      [&] { return arguments(lpDDSAttachedSurface); });
    }
    HRESULT WINAPI Blt(LPRECT lpDestRect, Self* lpDDSrcSurface, LPRECT lpSrcRect, DWORD dwFlags,
                       LPDDBLTFX lpDDBltFx) override {
        static const std::string api = surfaceApi<T>("Blt");
        Surface* source = Surface::from(lpDDSrcSurface);
        // A null source is legal, as a colour fill has none, and goes on to blt. Only a non-null
        // pointer that maps to no core surface is refused at this point.
        const HRESULT hr = lpDDSrcSurface && !source ? DDERR_INVALIDPARAMS
                                                     : surface_.blt(api, lpDestRect, source,
                                                                    lpSrcRect, dwFlags, lpDDBltFx);
        return logged(api, hr, [&] {
            return arguments(lpDestRect, lpDDSrcSurface, lpSrcRect, Hex{dwFlags}, lpDDBltFx);
        });
    }
    HRESULT WINAPI BltFast(DWORD dwX, DWORD dwY, Self* lpDDSrcSurface, LPRECT lpSrcRect,
                           DWORD dwTrans) override {
        static const std::string api = surfaceApi<T>("BltFast");
        Surface* source = Surface::from(lpDDSrcSurface);
        // A null source is left to bltFast, whose earlier checks, such as the one for a clipper,
        // then still decide the error.
        const HRESULT hr = lpDDSrcSurface && !source
                               ? DDERR_INVALIDPARAMS
                               : surface_.bltFast(api, dwX, dwY, source, lpSrcRect, dwTrans);
        return logged(api, hr,
                      [&] { return arguments(dwX, dwY, lpDDSrcSurface, lpSrcRect, Hex{dwTrans}); });
    }
    HRESULT WINAPI Flip(Self* lpDDSurfaceTargetOverride, DWORD dwFlags) override {
        static const std::string api = surfaceApi<T>("Flip");
        Surface* target = Surface::from(lpDDSurfaceTargetOverride);
        // No override is an ordinary request, so null goes through to the core; only a pointer
        // that can't be mapped fails here.
        const HRESULT hr = lpDDSurfaceTargetOverride && !target
                               ? DDERR_INVALIDPARAMS
                               : surface_.flip(api, target, dwFlags);
        return logged(api, hr, [&] { return arguments(lpDDSurfaceTargetOverride, Hex{dwFlags}); });
    }
    HRESULT WINAPI GetAttachedSurface(typename T::Caps* lpDDSCaps,
                                      Self** lplpDDAttachedSurface) override {
        static const std::string api = surfaceApi<T>("GetAttachedSurface");
        // Stays the answer unless both pointers are given.
        HRESULT hr = DDERR_INVALIDPARAMS;
        if (lpDDSCaps && lplpDDAttachedSurface) {
            Surface* found = nullptr;
            // The caps are widened to the version 4 record for the search, and the surface found
            // is returned in the version of this face. If none is found the caller's pointer is
            // set to null.
            hr = surface_.getAttachedSurface(api, toCore(*lpDDSCaps), &found);
            *lplpDDAttachedSurface = found ? T::of(found) : nullptr;
        }
        return logged(api, hr, [&] {
            return arguments(Hex{lpDDSCaps ? lpDDSCaps->dwCaps : 0},
                             lplpDDAttachedSurface ? *lplpDDAttachedSurface : nullptr);
        });
    }
    HRESULT WINAPI GetClipper(LPDIRECTDRAWCLIPPER* lplpDDClipper) override {
        static const std::string api = surfaceApi<T>("GetClipper");
        // The core call is evaluated before logged is entered, so the text shows the clipper
        // handed out, not what the variable held before.
        return logged(api, surface_.getClipper(lplpDDClipper),
                      [&] { return arguments(lplpDDClipper ? *lplpDDClipper : nullptr); });
    }
    HRESULT WINAPI GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override {
        static const std::string api = surfaceApi<T>("GetColorKey");
        return logged(api, surface_.getColorKey(dwFlags, lpDDColorKey),
                      [&] { return arguments(Hex{dwFlags}); });
    }
    HRESULT WINAPI GetDC(HDC* lphDC) override {
        static const std::string api = surfaceApi<T>("GetDC");
        return logged(api, surface_.getDC(api, lphDC),
                      [&] { return arguments(lphDC ? *lphDC : nullptr); });
    }
    HRESULT WINAPI GetPalette(LPDIRECTDRAWPALETTE* lplpDDPalette) override {
        static const std::string api = surfaceApi<T>("GetPalette");
        return logged(api, surface_.getPalette(lplpDDPalette),
                      [&] { return arguments(lplpDDPalette ? *lplpDDPalette : nullptr); });
    }
    HRESULT WINAPI GetSurfaceDesc(Desc* lpDDSurfaceDesc) override {
        static const std::string api = surfaceApi<T>("GetSurfaceDesc");
        HRESULT hr = DDERR_INVALIDPARAMS;
        // The size is checked before the record is written. The core fills a zeroed version 4
        // record, and fromCore carries it into the caller's version on success alone, so a failed
        // call leaves the caller's record as it was.
        if (sizeOk(api, lpDDSurfaceDesc)) {
            DDSURFACEDESC2 desc{};
            hr = surface_.getSurfaceDesc(desc);
            if (hr == DD_OK) fromCore(desc, *lpDDSurfaceDesc);
        }
        return logged(api, hr, [&] { return arguments(lpDDSurfaceDesc); });
    }
    HRESULT WINAPI IsLost() override {
        static const std::string api = surfaceApi<T>("IsLost");
        return logged(api, surface_.isLost(), [] { return std::string(); });
    }
    HRESULT WINAPI Lock(LPRECT lpDestRect, Desc* lpDDSurfaceDesc, DWORD dwFlags,
                        HANDLE hEvent) override {
        static const std::string api = surfaceApi<T>("Lock");
        HRESULT hr = DDERR_INVALIDPARAMS;
        // An event handle is refused. The caller's description serves for output alone: the core
        // gets a fresh record, and nothing from the caller's is passed in.
        if (sizeOk(api, lpDDSurfaceDesc) && !hEvent) {
            DDSURFACEDESC2 desc{};
            hr = surface_.lock(api, lpDestRect, desc, dwFlags);
            if (hr == DD_OK) fromCore(desc, *lpDDSurfaceDesc);
        }
        return logged(api, hr, [&] { return arguments(lpDestRect, Hex{dwFlags}); });
    }
    HRESULT WINAPI ReleaseDC(HDC hDC) override {
        static const std::string api = surfaceApi<T>("ReleaseDC");
        return logged(api, surface_.releaseDC(hDC), [&] { return arguments(hDC); });
    }
    HRESULT WINAPI Restore() override {
        static const std::string api = surfaceApi<T>("Restore");
        return logged(api, surface_.restore(api), [] { return std::string(); });
    }
    HRESULT WINAPI SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) override {
        static const std::string api = surfaceApi<T>("SetClipper");
        return logged(api, surface_.setClipper(lpDDClipper),
                      [&] { return arguments(lpDDClipper); });
    }
    HRESULT WINAPI SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override {
        static const std::string api = surfaceApi<T>("SetColorKey");
        return logged(api, surface_.setColorKey(dwFlags, lpDDColorKey), [&] {
            // A null key still reaches the core, which gives the result; this branch keeps the log
            // from reading through it.
            if (!lpDDColorKey) return arguments(Hex{dwFlags}, lpDDColorKey);
            return arguments(Hex{dwFlags}, Hex{lpDDColorKey->dwColorSpaceLowValue},
                             Hex{lpDDColorKey->dwColorSpaceHighValue});
        });
    }
    HRESULT WINAPI SetPalette(LPDIRECTDRAWPALETTE lpDDPalette) override {
        static const std::string api = surfaceApi<T>("SetPalette");
        return logged(api, surface_.setPalette(api, lpDDPalette),
                      [&] { return arguments(lpDDPalette); });
    }

protected:
    // Protected and not virtual, so a face can't be deleted through this base; only the final
    // classes can be destroyed.
    ~SurfaceFacet() = default;
    // Common end of the two forms of Unlock. Versions 1 and 2 give the data pointer, version 4 the
    // rectangle, and the other argument is null. The log shows the rectangle only.
    HRESULT unlock(const void* pointer, const RECT* rect) {
        static const std::string api = surfaceApi<T>("Unlock");
        return logged(api, surface_.unlock(pointer, rect), [&] { return arguments(rect); });
    }
    // Called by versions 2 and 4; kind says which DirectDraw interface the caller gets back.
    HRESULT getDDInterface(CreatorInterface kind, LPVOID* out) {
        static const std::string api = surfaceApi<T>("GetDDInterface");
        return logged(api, surface_.getDDInterface(kind, out), [] { return std::string(); });
    }

    Surface& surface_;
};

class SurfaceV1 final : public SurfaceFacet<SurfaceV1Traits> {
public:
    using SurfaceFacet::SurfaceFacet;
    // Identifies the lock by the address of its data, with no rectangle to pass.
    HRESULT WINAPI Unlock(LPVOID lpSurfaceData) override { return unlock(lpSurfaceData, nullptr); }
};

class SurfaceV2 final : public SurfaceFacet<SurfaceV2Traits> {
public:
    using SurfaceFacet::SurfaceFacet;
    HRESULT WINAPI Unlock(LPVOID lpSurfaceData) override { return unlock(lpSurfaceData, nullptr); }
    HRESULT WINAPI GetDDInterface(LPVOID* lplpDD) override {
        // Asks for the first DirectDraw interface, where the version 4 face asks for IDirectDraw4.
        return getDDInterface(CreatorInterface::IDirectDraw, lplpDD);
    }
};

class SurfaceV4 final : public SurfaceFacet<SurfaceV4Traits> {
public:
    using SurfaceFacet::SurfaceFacet;
    // Here the lock is named by its rectangle instead of its data pointer, hence the null in first
    // place.
    HRESULT WINAPI Unlock(LPRECT lpRect) override { return unlock(nullptr, lpRect); }
    HRESULT WINAPI GetDDInterface(LPVOID* lplpDD) override {
        return getDDInterface(CreatorInterface::IDirectDraw4, lplpDD);
    }
};

} // namespace standin::ddraw
