// Single pixels of a surface, and the raw value GDI gives a colour on it.
#include "DirectDrawSurface.h"

#include "RawPixels.h"
#include "SurfaceCanvas.h"
#include "SurfaceLock.h"

#include <optional>

using namespace standin::vcl;

namespace {

// Also false without an underlying surface, so callers need no separate check before locking.
bool inside(const TDirectDrawSurface& Surface, int X, int Y) {
    return Surface.Surface() && X >= 0 && X < Surface.Width() && Y >= 0 && Y < Surface.Height();
}

// The pixel, or none when the surface cannot be locked.
std::optional<uint32_t> lockedPixel(TDirectDrawSurface* Surface, int X, int Y) {
    TSurfaceLock lock(Surface);
    if (!lock.Locked()) return std::nullopt;
    return ReadRawPixel(lock.Row(Y), X, lock.Bits());
}

} // namespace

// Returns 0 outside the surface or when the lock fails, which a caller cannot tell from a pixel
// whose value is 0.
uint32_t TDirectDrawSurface::GetPixel(int X, int Y) {
    if (!inside(*this, X, Y)) return 0;
    return lockedPixel(this, X, Y).value_or(0);
}

void TDirectDrawSurface::SetPixel(int X, int Y, uint32_t Color) {
    if (!inside(*this, X, Y)) return;
    TSurfaceLock lock(this);
    if (lock.Locked()) WriteRawPixel(lock.Row(Y), X, lock.Bits(), Color);
}

// Takes no lock and checks no bounds: Desc must describe memory that is locked now, and (X, Y)
// must lie inside it.
void TDirectDrawSurface::SetRawPixel(const DDSURFACEDESC& Desc, int X, int Y, uint32_t Color) {
    uint8_t* row = static_cast<uint8_t*>(Desc.lpSurface) + intptr_t(Y) * Desc.lPitch;
    WriteRawPixel(row, X, Desc.ddpfPixelFormat.dwRGBBitCount, Color);
}

// Uses pixel (0, 0) as scratch space: saves it, lets GDI draw the colour there, reads back the raw
// value and restores the pixel. A failed lock gives 0xFFFFFFFF.
uint32_t TDirectDrawSurface::ColorMatch(TColor Color) {
    constexpr uint32_t noMatch = 0xFFFFFFFF;
    if (!Surface()) return noMatch;
    std::optional<uint32_t> old = lockedPixel(this, 0, 0);
    if (!old) return noMatch;
    {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(1, 1);
        bitmap.Canvas()->SetPixels(0, 0, TColor(ColorToRGB(Color)));
        // The block's end gives the device context back before the pixel is read, because the
        // surface stays locked while a context is out.
        TCanvasRelease release(Canvas());
        Canvas()->Draw(0, 0, &bitmap);
    }
    std::optional<uint32_t> match = lockedPixel(this, 0, 0);
    if (!match) return noMatch;
    SetPixel(0, 0, *old);
    return *match;
}
