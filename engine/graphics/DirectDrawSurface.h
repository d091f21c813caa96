#pragma once
// One DirectDraw surface of a game screen: an off-screen picture surface, the primary surface or
// the back buffer. Blits with clipping, colour key and mirroring, counts the bytes blitted out of
// it, moves between video and system memory, locks, and reads and writes pixels.
#include "DirectX.h"
#include "InterfaceRef.h"

#include <vcl/Graphics.h>

#include <ddraw.h>

#include <cstdint>

class TGameScreen;
class TDirectDrawPalette;
class TDirectDrawClipper;
class TDirectDrawSurfaceCanvas;

// Where a picture's surface is to live: the placement pass decides, video or system memory.
enum class TPicMemoryTypes : uint8_t { pmAuto, pmVideo, pmSystem };
using enum TPicMemoryTypes;

enum class TMirrorMode { mmLeftRight, mmUpDown };
using enum TMirrorMode;
using TMirrorModes = standin::vcl::TSet<TMirrorMode, uint8_t>;

class TDirectDrawSurface : public TDirectX {
public:
    // Joins the screen's surface list; with a size of at least 1 x 1 makes the surface
    // (ECannotCreateError when no memory holds it: the wrapper then leaves the list again).
    TDirectDrawSurface(TGameScreen* Screen, int Width, int Height);
    // Frees the canvas, releases the surface and leaves the list.
    ~TDirectDrawSurface() override;

    // nil empties; a graphic or picture is drawn in at its own size; another surface wrapper is
    // duplicated (sharing its memory); anything else raises EConvertError.
    void Assign(standin::vcl::TPersistent* Source) override;

    // A new surface of that size, first in video memory unless SystemMemory asks otherwise, then
    // in system memory; ECannotCreateError "Unable to create Surface object." when neither holds
    // it. A size below 1 releases the surface.
    void SetSize(int Width, int Height);
    // Replaces the surface by one made to Desc; False (and no surface) when DirectDraw refuses.
    bool CreateSurface(const DDSURFACEDESC& Desc);
    // Wraps Value (the caller keeps its own reference) or nothing.
    void SetSurface(IDirectDrawSurface2* Value);

    TPicMemoryTypes MemoryType() const { return FMemoryType; }
    void SetMemoryType(TPicMemoryTypes Value);
    bool SystemMemory() const { return FSystemMemory; }
    // A change re-creates an existing surface, empty, in the other memory and fires OnRecreate.
    void SetSystemMemory(bool Value);

    bool Blt(standin::vcl::TRect* DestRect, standin::vcl::TRect* SrcRect, DWORD Flags,
             DDBLTFX* BltFx, TDirectDrawSurface* Source);
    bool BltFast(int X, int Y, standin::vcl::TRect* SrcRect, DWORD Flags,
                 TDirectDrawSurface* Source);
    // The bytes a blit of R moves at the depth of the screen's requested display mode.
    int64_t BlitSize(const standin::vcl::TRect& R) const;
    // SrcRect of Source at (X, Y), unscaled, clipped to both surfaces.
    bool Draw(int X, int Y, const standin::vcl::TRect& SrcRect, TDirectDrawSurface* Source,
              TMirrorModes Mirror, bool Transparent);
    // Cuts two rectangles of equal size against their bounds, keeping them aligned; False when
    // nothing is left.
    static bool ClipBlit(standin::vcl::TRect& DestRect, standin::vcl::TRect& SrcRect,
                         const standin::vcl::TRect& DestBounds,
                         const standin::vcl::TRect& SrcBounds);
    // SrcRect of Source scaled into DestRect; DirectDraw clips.
    bool StretchDraw(const standin::vcl::TRect& DestRect, const standin::vcl::TRect& SrcRect,
                     TDirectDrawSurface* Source, bool Transparent);
    // The whole surface in one raw pixel value.
    bool Fill(uint32_t Color);
    void SetColorKey(DWORD Flags, const DDCOLORKEY& Key);
    // The source colour key: pixels of that raw value are left out of transparent draws.
    void SetTransparentColor(uint32_t Color);
    bool Restore();
    // Desc.dwSize set by the caller; on success Desc holds pitch, format and address.
    bool Lock(standin::vcl::TRect* Rect, DDSURFACEDESC& Desc);
    void Unlock(void* Ptr);
    void SetPalette(TDirectDrawPalette* Palette);
    TDirectDrawClipper* Clipper() const { return FClipper; }
    // Attaches the clipper (nil detaches); not owned.
    void SetClipper(TDirectDrawClipper* Clipper);
    bool HasClipper() const { return FHasClipper; }

    // A graphic at its own size; nil does nothing.
    void LoadFromGraphic(standin::vcl::TGraphic* Graphic);
    // A new surface of Width x Height (0: Rect's) with the Rect part of Graphic drawn into it,
    // stretched when the sizes differ.
    void LoadFromGraphicRect(standin::vcl::TGraphic* Graphic, int Width, int Height,
                             const standin::vcl::TRect& Rect);

    IDirectDrawSurface2* Surface() const { return FSurface.Get(); }
    // A GDI canvas on the surface, made on first use.
    TDirectDrawSurfaceCanvas* Canvas();
    int Width() const;
    int Height() const;
    standin::vcl::TRect ClientRect() const { return standin::vcl::Rect(0, 0, Width(), Height()); }
    TGameScreen* Screen() const { return FScreen; }
    const DDSURFACEDESC& Description() const { return FDescription; }
    int64_t BlitBytes() const { return FBlitBytes; }
    void SetBlitBytes(int64_t Value) { FBlitBytes = Value; }
    standin::vcl::TNotifyEvent OnRecreate() const { return FOnRecreate; }
    void SetOnRecreate(standin::vcl::TNotifyEvent Value) { FOnRecreate = Value; }

    // Raw pixel values: the palette index, the packed 16-bit value, the three bytes read
    // little-endian, or the 32-bit word. 0 outside the surface or when the lock fails.
    uint32_t GetPixel(int X, int Y);
    void SetPixel(int X, int Y, uint32_t Color);
    // One pixel into memory locked and described by Desc; no lock, no bounds test.
    static void SetRawPixel(const DDSURFACEDESC& Desc, int X, int Y, uint32_t Color);
    // The raw value GDI gives Color on this surface; 0xFFFFFFFF without surface or lock.
    uint32_t ColorMatch(standin::vcl::TColor Color);
    // SrcRect of Source at (X, Y) with every colour darkened by Level (0 unchanged, 256 black).
    bool DrawDarkened(const standin::vcl::TRect& SrcRect, int X, int Y, TDirectDrawSurface* Source,
                      bool Transparent, int Level);
    // SrcRect of Source mixed in at (X, Y); Alpha 1-255 is the source's weight.
    bool DrawAlpha(int X, int Y, const standin::vcl::TRect& SrcRect, TDirectDrawSurface* Source,
                   bool Transparent, int Alpha);
    // CellRect of this surface turned clockwise by Angle degrees about the point (CenterX x
    // Width, CenterY x Height) of the Width x Height box at (X, Y) of Dest.
    bool DrawRotated(int X, int Y, int Width, int Height, const standin::vcl::TRect& CellRect,
                     TDirectDrawSurface* Dest, double CenterX, double CenterY, bool Transparent,
                     int Angle);

private:
    friend class TGameScreen; // sets SystemMemory of an attached back buffer without re-creating
    friend class TDirectDrawSurfaceCanvas;
    void countBlit(const standin::vcl::TRect* SrcRect, TDirectDrawSurface* Source);
    void releaseCanvasDC();

    TDirectDrawSurfaceCanvas* FCanvas = nullptr;
    TDirectDrawClipper* FClipper = nullptr;
    int64_t FBlitBytes = 0;
    bool FHasClipper = false;
    TGameScreen* FScreen;
    TInterfaceRef<IDirectDrawSurface2> FSurface2;
    TInterfaceRef<IDirectDrawSurface2> FSurface;
    TPicMemoryTypes FMemoryType = pmAuto;
    standin::vcl::TNotifyEvent FOnRecreate;
    bool FSystemMemory = false;
    TInterfaceRef<IDirectDrawClipper> FStretchClipper;
    DDSURFACEDESC FDescription{};
};

// The surface of a wrapper, nil for a nil wrapper.
inline IDirectDrawSurface2* SurfaceOf(const TDirectDrawSurface* Surface) {
    return Surface ? Surface->Surface() : nullptr;
}
