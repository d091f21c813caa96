// Blits between surfaces: plain and fast blits with their byte count, clipped draws (mirrored
// ones clipped with the mirrored mapping), stretched draws and colour fills.
#include "DirectDrawSurface.h"

#include "DirectDrawClipper.h"
#include "DirectDrawDisplay.h"
#include "GameScreen.h"

using namespace standin::vcl;

namespace {

// Right and bottom edges lie outside the rectangle, so equal edges already make it empty, and so
// do reversed ones.
bool isEmpty(const TRect& R) {
    return R.left >= R.right || R.top >= R.bottom;
}

DDBLTFX blitEffects(DWORD DDFX = 0) {
    DDBLTFX fx{};
    // DirectDraw reads the structure's size from dwSize, so it has to be filled in before each
    // call; the other fields start at zero.
    fx.dwSize = DDBLTFX_SIZE;
    fx.dwDDFX = DDFX;
    return fx;
}

// Mirrors a rectangle's horizontal or vertical extent about 0.
void mirrorX(TRect& R) {
    // Negating swaps the roles of the edges, which keeps left below right: 10..30 becomes
    // -30..-10. Doing it twice gives the first rectangle back.
    R = Rect(-R.right, R.top, -R.left, R.bottom);
}
void mirrorY(TRect& R) {
    R = Rect(R.left, -R.bottom, R.right, -R.top);
}

// Clips a draw of SrcRect to DestRect. A mirrored axis runs the source backwards, so the source
// is clipped in mirrored coordinates, where it runs forwards like the destination.
bool clipDraw(TRect& DestRect, TRect& SrcRect, const TRect& DestBounds, TRect SrcBounds,
              TMirrorModes Mirror) {
    // Example: source 0..10 drawn mirrored at -3..7 with bounds from 0. The source becomes -10..0,
    // the clip cuts 3 from its left to give -7..0, and mirroring back gives 0..7. The three
    // columns lost are the source's right ones, which would have shown at the left.
    bool leftRight = Mirror.Contains(mmLeftRight), upDown = Mirror.Contains(mmUpDown);
    if (leftRight) mirrorX(SrcRect), mirrorX(SrcBounds);
    if (upDown) mirrorY(SrcRect), mirrorY(SrcBounds);
    bool visible = TDirectDrawSurface::ClipBlit(DestRect, SrcRect, DestBounds, SrcBounds);
    // The source goes back to normal coordinates even when nothing is visible. SrcBounds is a
    // copy, so it can stay mirrored.
    if (leftRight) mirrorX(SrcRect);
    if (upDown) mirrorY(SrcRect);
    return visible;
}

} // namespace

int64_t TDirectDrawSurface::BlitSize(const TRect& R) const {
    // The widening comes first so that the product is formed in 64 bits. A 100 x 50 rectangle at
    // 16 bits a pixel counts 10000 bytes; depths under 8 bits count 0, as the division drops the
    // remainder.
    return int64_t(R.bottom - R.top) * (R.right - R.left) *
           (FScreen->Display()->BitsPerPixel() / 8);
}

void TDirectDrawSurface::countBlit(const TRect* SrcRect, TDirectDrawSurface* Source) {
    // The bytes are added to the surface read from, not the one drawn on. Colour fills and blits
    // without a source rectangle add nothing.
    if (SrcRect && Source) Source->FBlitBytes += BlitSize(*SrcRect);
}

bool TDirectDrawSurface::Blt(TRect* DestRect, TRect* SrcRect, DWORD Flags, DDBLTFX* BltFx,
                             TDirectDrawSurface* Source) {
    if (!FSurface) return false;
    SetErrorCode(FSurface->Blt(DestRect, SurfaceOf(Source), SrcRect, Flags, BltFx));
    if (FErrorCode != DD_OK) return false;
    countBlit(SrcRect, Source);
    return true;
}

bool TDirectDrawSurface::BltFast(int X, int Y, TRect* SrcRect, DWORD Flags,
                                 TDirectDrawSurface* Source) {
    if (!FSurface) return false;
    // The casts turn a negative position into a huge one, so callers clip first, as Draw does.
    SetErrorCode(FSurface->BltFast(DWORD(X), DWORD(Y), SurfaceOf(Source), SrcRect, Flags));
    if (FErrorCode != DD_OK) return false;
    countBlit(SrcRect, Source);
    return true;
}

// Each cut moves the same edge of both rectangles by the same amount, so it fits only draws
// without scaling. With DestRect.left = -4, a bound of 0 and SrcRect.left = 10, the results are 0
// and 14. Both rectangles are changed even when the result is false.
bool TDirectDrawSurface::ClipBlit(TRect& DestRect, TRect& SrcRect, const TRect& DestBounds,
                                  const TRect& SrcBounds) {
    if (DestBounds.left > DestRect.left) {
        SrcRect.left += DestBounds.left - DestRect.left;
        DestRect.left = DestBounds.left;
    }
    if (DestBounds.top > DestRect.top) {
        SrcRect.top += DestBounds.top - DestRect.top;
        DestRect.top = DestBounds.top;
    }
    // Here the source starts before its own bounds, so the destination moves in by the missing
    // columns: a source left of -2 against 0 shifts it 2 to the right.
    if (SrcBounds.left > SrcRect.left) {
        DestRect.left += SrcBounds.left - SrcRect.left;
        SrcRect.left = SrcBounds.left;
    }
    if (SrcBounds.top > SrcRect.top) {
        DestRect.top += SrcBounds.top - SrcRect.top;
        SrcRect.top = SrcBounds.top;
    }
    if (DestBounds.right < DestRect.right) {
        SrcRect.right -= DestRect.right - DestBounds.right;
        DestRect.right = DestBounds.right;
    }
    if (DestBounds.bottom < DestRect.bottom) {
        SrcRect.bottom -= DestRect.bottom - DestBounds.bottom;
        DestRect.bottom = DestBounds.bottom;
    }
    if (SrcBounds.right < SrcRect.right) {
        DestRect.right -= SrcRect.right - SrcBounds.right;
        SrcRect.right = SrcBounds.right;
    }
    if (SrcBounds.bottom < SrcRect.bottom) {
        DestRect.bottom -= SrcRect.bottom - SrcBounds.bottom;
        SrcRect.bottom = SrcBounds.bottom;
    }
    return !isEmpty(DestRect) && !isEmpty(SrcRect);
}

bool TDirectDrawSurface::Draw(int X, int Y, const TRect& SrcRect, TDirectDrawSurface* Source,
                              TMirrorModes Mirror, bool Transparent) {
    if (!Source || X > Width() || Y > Height() || isEmpty(SrcRect)) return false;
    TRect dest = Bounds(X, Y, RectWidth(SrcRect), RectHeight(SrcRect));
    TRect src = SrcRect;
    // With nothing visible no blit is made, so the result reflects the error code left by the last
    // call.
    if (!clipDraw(dest, src, ClientRect(), Source->ClientRect(), Mirror))
        return FErrorCode == DD_OK;
    DWORD flags = DDBLT_WAIT | (Transparent ? DDBLT_KEYSRC : 0);
    DDBLTFX fx = blitEffects();
    // Mirroring needs the effects structure, which only Blt accepts.
    if (!Mirror.Empty()) {
        fx.dwDDFX = (Mirror.Contains(mmLeftRight) ? DDBLTFX_MIRRORLEFTRIGHT : 0) |
                    (Mirror.Contains(mmUpDown) ? DDBLTFX_MIRRORUPDOWN : 0);
        Blt(&dest, &src, flags | DDBLT_DDFX, &fx, Source);
    } else if (FHasClipper) {
        Blt(&dest, &src, flags, &fx, Source);
    } else if (!BltFast(dest.left, dest.top, &src,
                        DDBLTFAST_WAIT | (Transparent ? DDBLTFAST_SRCCOLORKEY : 0), Source) &&
               FErrorCode == DDERR_BLTFASTCANTCLIP) {
        // A clipper was attached behind the wrapper's back: use Blt from now on.
        TInterfaceRef<IDirectDrawClipper> attached;
        // GetClipper hands over a counted reference, which attached releases at the end of the
        // block.
        if (FSurface->GetClipper(attached.Put()) == DD_OK && attached) FHasClipper = true;
        Blt(&dest, &src, flags, &fx, Source);
    }
    return FErrorCode == DD_OK;
}

bool TDirectDrawSurface::StretchDraw(const TRect& DestRect, const TRect& SrcRect,
                                     TDirectDrawSurface* Source, bool Transparent) {
    if (!Source || isEmpty(DestRect) || isEmpty(SrcRect) || !FSurface) return false;
    TRect dest = DestRect, src = SrcRect;
    DWORD flags = DDBLT_WAIT | (Transparent ? DDBLT_KEYSRC : 0);
    DDBLTFX fx = blitEffects();
    if (FHasClipper) {
        Blt(&dest, &src, flags, &fx, Source);
        return FErrorCode == DD_OK;
    }
    // ClipBlit cannot trim a scaled draw, so DirectDraw clips it through a clipper covering the
    // client area. It is built once and kept; Share adds a reference because the local wrapper
    // goes away at the end of this block.
    if (!FStretchClipper) {
        TDirectDrawClipper whole(FScreen);
        TRect client = ClientRect();
        whole.SetClipRects({&client, 1});
        FStretchClipper = TInterfaceRef<IDirectDrawClipper>::Share(whole.Clipper());
    }
    FSurface->SetClipper(FStretchClipper.Get());
    Blt(&dest, &src, flags, &fx, Source);
    // Detached again straight away, so that later unmirrored draws can still use BltFast.
    FSurface->SetClipper(nullptr);
    return FErrorCode == DD_OK;
}

bool TDirectDrawSurface::Fill(uint32_t Color) {
    DDBLTFX fx = blitEffects();
    // The colour is a raw pixel value in the surface's own format, not $00RRGGBB. The null
    // destination below fills the whole surface.
    fx.dwFillColor = Color;
    return Blt(nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx, nullptr);
}
