/*
 * Creates, wraps and fills one DirectDraw surface for a screen. SetSize chooses the memory and
 * goes through CreateSurface, and each new or given surface ends in SetSurface, which resets what
 * was known of the old one and reads the description again. Loading a graphic makes a surface of
 * the right size and draws through the GDI canvas. Most calls on the surface leave their result in
 * FErrorCode, while creating and duplicating also report to the screen.
 */
#include "DirectDrawSurface.h"

#include "DirectDrawClipper.h"
#include "DirectDrawDisplay.h"
#include "DirectDrawPalette.h"
#include "GameScreen.h"
#include "GraphicsErrors.h"
#include "SurfaceCanvas.h"

#include <algorithm>

using namespace standin::vcl;

namespace {

// Gives an empty reference for a nil surface; otherwise the reference obtained by the query is
// owned by the result.
TInterfaceRef<IDirectDrawSurface2> querySurface2(IUnknown* Surface) {
    TInterfaceRef<IDirectDrawSurface2> surface2;
    if (Surface)
        Surface->QueryInterface(IID_IDirectDrawSurface2, reinterpret_cast<void**>(surface2.Put()));
    return surface2;
}

} // namespace

TDirectDrawSurface::TDirectDrawSurface(TGameScreen* Screen, int Width, int Height)
    : FScreen(Screen) {
    FScreen->SurfaceList().push_back(this);
    try {
        // A smaller size is no error: the wrapper joins the list without a surface.
        if (Width >= 1 && Height >= 1) SetSize(Width, Height);
    } catch (...) {
        // After a throw the destructor does not run, so the screen would keep a pointer to a dead
        // object.
        std::erase(FScreen->SurfaceList(), this);
        throw;
    }
}

TDirectDrawSurface::~TDirectDrawSurface() {
    delete FCanvas;
    SetSurface(nullptr);
    std::erase(FScreen->SurfaceList(), this);
}

int TDirectDrawSurface::Width() const {
    return FSurface ? int(FDescription.dwWidth) : 0;
}

int TDirectDrawSurface::Height() const {
    return FSurface ? int(FDescription.dwHeight) : 0;
}

TDirectDrawSurfaceCanvas* TDirectDrawSurface::Canvas() {
    if (!FCanvas) FCanvas = new TDirectDrawSurfaceCanvas(this);
    return FCanvas;
}

// At most two attempts: with FSystemMemory false, first without naming a memory, then with
// DDSCAPS_SYSTEMMEMORY. With it true the first attempt already names system memory, and a failure
// throws at once. The old surface is gone in either case.
void TDirectDrawSurface::SetSize(int Width, int Height) {
    if (Width < 1 || Height < 1) {
        SetSurface(nullptr);
        return;
    }
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = DWORD(Width);
    desc.dwHeight = DWORD(Height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (FSystemMemory ? DDSCAPS_SYSTEMMEMORY : 0);
    if (CreateSurface(desc)) return;
    if (!(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY)) {
        desc.ddsCaps.dwCaps =
            (desc.ddsCaps.dwCaps & ~DWORD(DDSCAPS_VIDEOMEMORY)) | DDSCAPS_SYSTEMMEMORY;
        if (CreateSurface(desc)) {
            FSystemMemory = true;
            return;
        }
    }
    throw ECannotCreateError(SCannotCreate, {"Surface"});
}

bool TDirectDrawSurface::CreateSurface(const DDSURFACEDESC& Desc) {
    SetSurface(nullptr);
    IDirectDraw2* directDraw = FScreen->DirectDraw();
    TInterfaceRef<IDirectDrawSurface> created;
    // DirectDraw takes a pointer it may write through, so it gets a copy and the caller's Desc
    // stays fit for a second attempt.
    DDSURFACEDESC desc = Desc;
    HRESULT result = directDraw ? directDraw->CreateSurface(&desc, created.Put(), nullptr)
                                : DDERR_NOTINITIALIZED;
    FScreen->SetLastResult(result);
    FErrorCode = result;
    if (result != DD_OK) return false;
    // The temporary reference lives until the end of this statement, long enough for SetSurface to
    // take its own.
    SetSurface(querySurface2(created.Get()).Get());
    SetTransparentColor(0);
    // Records where the surface really landed, which may differ from what was asked.
    FSystemMemory = (FDescription.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0;
    return true;
}

void TDirectDrawSurface::SetSurface(IDirectDrawSurface2* Value) {
    // A context still held goes back to the surface that issued it.
    if (FCanvas) FCanvas->Release();
    FSurface = TInterfaceRef<IDirectDrawSurface2>::Share(Value);
    FSurface2 = querySurface2(Value);
    FStretchClipper.Reset();
    FHasClipper = false;
    // Zeroed before the early return, so an emptied wrapper keeps no size or format of its former
    // surface.
    FDescription = {};
    if (!FSurface2) return;
    // GetClipper hands out a counted reference, which this local gives back on leaving.
    TInterfaceRef<IDirectDrawClipper> attached;
    FHasClipper = FSurface2->GetClipper(attached.Put()) == DD_OK && attached;
    FDescription.dwSize = DDSURFACEDESC_SIZE;
    FSurface->GetSurfaceDesc(&FDescription);
}

// pmAuto changes only the stored choice; the surface stays in the memory it is in.
void TDirectDrawSurface::SetMemoryType(TPicMemoryTypes Value) {
    if (Value == FMemoryType) return;
    FMemoryType = Value;
    if (Value == pmVideo) SetSystemMemory(false);
    if (Value == pmSystem) SetSystemMemory(true);
}

void TDirectDrawSurface::SetSystemMemory(bool Value) {
    if (Value == FSystemMemory) return;
    // Set before SetSize, which reads it to choose the memory. When video memory is refused, the
    // fallback turns it back to true.
    FSystemMemory = Value;
    if (!FSurface2) return;
    SetSize(Width(), Height());
    // The new surface has none of the old picture, so the owner gets its chance to draw it again.
    // A throw from SetSize skips this.
    if (FOnRecreate) FOnRecreate(this);
}

void TDirectDrawSurface::SetColorKey(DWORD Flags, const DDCOLORKEY& Key) {
    if (!FSurface) return;
    DDCOLORKEY key = Key;
    FErrorCode = FSurface->SetColorKey(Flags, &key);
}

void TDirectDrawSurface::SetTransparentColor(uint32_t Color) {
    // A key is a range from low to high; equal ends make it a single colour.
    SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{Color, Color});
}

bool TDirectDrawSurface::Restore() {
    if (!FSurface) return false;
    // Brings back the memory of a lost surface, not its pixels, which have to be drawn again.
    FErrorCode = FSurface->Restore();
    return FErrorCode == DD_OK;
}

bool TDirectDrawSurface::Lock(TRect* Rect, DDSURFACEDESC& Desc) {
    if (!FSurface) return false;
    // DDLOCK_WAIT keeps trying while a blit is busy on the surface. After success the caller must
    // call Unlock.
    FErrorCode = FSurface->Lock(Rect, &Desc, DDLOCK_WAIT, nullptr);
    return FErrorCode == DD_OK;
}

void TDirectDrawSurface::Unlock(void* Ptr) {
    if (!FSurface) return;
    FErrorCode = FSurface->Unlock(Ptr);
}

void TDirectDrawSurface::SetPalette(TDirectDrawPalette* Palette) {
    if (!FSurface) return;
    FErrorCode = FSurface->SetPalette(PaletteOf(Palette));
}

void TDirectDrawSurface::SetClipper(TDirectDrawClipper* Clipper) {
    if (FSurface) FErrorCode = FSurface->SetClipper(ClipperOf(Clipper));
    // Detaching with nil succeeds too, so the result alone would not tell whether a clipper is
    // attached.
    FHasClipper = Clipper && FErrorCode == DD_OK;
    FClipper = Clipper;
}

void TDirectDrawSurface::LoadFromGraphic(TGraphic* Graphic) {
    if (!Graphic) return;
    LoadFromGraphicRect(Graphic, 0, 0, Bounds(0, 0, Graphic->Width(), Graphic->Height()));
}

void TDirectDrawSurface::LoadFromGraphicRect(TGraphic* Graphic, int Width, int Height,
                                             const TRect& Rect) {
    // For Rect (10,20,42,52), zeros give a 32 x 32 surface, and drawing at (-10,-20) puts the
    // part's corner at (0,0).
    if (Width == 0) Width = RectWidth(Rect);
    if (Height == 0) Height = RectHeight(Rect);
    SetSize(Width, Height);
    TDirectDrawSurfaceCanvas* canvas = Canvas();
    if (Width == RectWidth(Rect) && Height == RectHeight(Rect)) {
        TCanvasRelease release(canvas);
        canvas->Draw(-Rect.left, -Rect.top, Graphic);
        return;
    }
    // Stretching goes by way of a 24-bit bitmap holding just the Rect part at its own size, so the
    // rest of the graphic stays out of the scaled result.
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(RectWidth(Rect), RectHeight(Rect));
    bitmap.Canvas()->Draw(-Rect.left, -Rect.top, Graphic);
    TCanvasRelease release(canvas);
    canvas->StretchDraw(Bounds(0, 0, Width, Height), &bitmap);
}

void TDirectDrawSurface::Assign(TPersistent* Source) {
    if (!Source) {
        SetSurface(nullptr);
    } else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        LoadFromGraphic(graphic);
    } else if (auto* picture = dynamic_cast<TPicture*>(Source)) {
        // A picture without a graphic passes nil, and the present surface stays.
        LoadFromGraphic(picture->Graphic());
    } else if (auto* other = dynamic_cast<TDirectDrawSurface*>(Source)) {
        if (!other->Surface()) {
            SetSurface(nullptr);
            return;
        }
        IDirectDraw2* directDraw = FScreen->DirectDraw();
        // Without DirectDraw, or when the duplication fails, the present surface is kept and the
        // screen's LastResult tells why.
        if (!directDraw) {
            FScreen->SetLastResult(DDERR_NOTINITIALIZED);
            return;
        }
        // DuplicateSurface works on the first surface interface, so the source is queried down to
        // it and the duplicate back up to IDirectDrawSurface2.
        TInterfaceRef<IDirectDrawSurface> original;
        other->Surface()->QueryInterface(IID_IDirectDrawSurface,
                                         reinterpret_cast<void**>(original.Put()));
        TInterfaceRef<IDirectDrawSurface> duplicate;
        HRESULT result = directDraw->DuplicateSurface(original.Get(), duplicate.Put());
        FScreen->SetLastResult(result);
        if (result == DD_OK) SetSurface(querySurface2(duplicate.Get()).Get());
    } else {
        TDirectX::Assign(Source);
    }
}
