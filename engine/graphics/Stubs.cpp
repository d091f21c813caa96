// Bodies still to come; each refuses with a clear error until then.
#include "DirectDrawClipper.h"
#include "DirectDrawDisplay.h"
#include "DirectDrawPalette.h"
#include "DirectDrawSurface.h"
#include "SurfaceCanvas.h"

#include <stdexcept>

using namespace vcl;

namespace {
// Being noreturn, it lets the functions below that have a result type end without a return
// statement. The exception leaves before any argument is looked at.
[[noreturn]] void notYet() {
    throw std::logic_error("not built yet");
}
} // namespace

// Unlike the other constructors here, this one completes: it keeps the screen and sets up a mode
// collection whose items are TDirectDrawDisplayMode.
TDirectDrawDisplay::TDirectDrawDisplay(TGameScreen* Screen)
    : FScreen(Screen), FModes(TCollectionItemClass::Of<TDirectDrawDisplayMode>()) {}
TDirectDrawDisplay::~TDirectDrawDisplay() = default;
// The object is left as it was, since the throw comes before any member changes.
void TDirectDrawDisplay::Assign(TPersistent*) { notYet(); }
void TDirectDrawDisplay::SetBitsPerPixel(int) { notYet(); }
void TDirectDrawDisplay::SetHeight(int) { notYet(); }
void TDirectDrawDisplay::SetWidth(int) { notYet(); }
int TDirectDrawDisplay::Count() { notYet(); }
TDirectDrawDisplayMode* TDirectDrawDisplay::Mode(int) { notYet(); }
int TDirectDrawDisplay::IndexOf(int, int, int) const { notYet(); }
void TDirectDrawDisplay::EnumModes() { notYet(); }
void TDirectDrawDisplay::ClearModes() { notYet(); }
// The refusal arrives as an exception, not as false, so a caller that only tests the result does
// not catch it.
bool TDirectDrawDisplay::SetMode(int, int, int) { notYet(); }

// FScreen is set before the body throws. As construction never finishes, the destructor does not
// run; C++ destroys just the bases and members already built, and a new expression frees its
// memory.
TDirectDrawSurface::TDirectDrawSurface(TGameScreen* Screen, int, int) : FScreen(Screen) { notYet(); }
// Destructors do not call notYet: they are noexcept by default, so throwing from one would end the
// program.
TDirectDrawSurface::~TDirectDrawSurface() = default;
void TDirectDrawSurface::Assign(TPersistent*) { notYet(); }
void TDirectDrawSurface::SetSize(int, int) { notYet(); }
bool TDirectDrawSurface::CreateSurface(const DDSURFACEDESC&) { notYet(); }
void TDirectDrawSurface::SetSurface(IDirectDrawSurface2*) { notYet(); }
void TDirectDrawSurface::SetMemoryType(TPicMemoryTypes) { notYet(); }
void TDirectDrawSurface::SetSystemMemory(bool) { notYet(); }
bool TDirectDrawSurface::Blt(TRect*, TRect*, DWORD, DDBLTFX*, TDirectDrawSurface*) { notYet(); }
bool TDirectDrawSurface::BltFast(int, int, TRect*, DWORD, TDirectDrawSurface*) { notYet(); }
int64_t TDirectDrawSurface::BlitSize(const TRect&) const { notYet(); }
bool TDirectDrawSurface::Draw(int, int, const TRect&, TDirectDrawSurface*, TMirrorModes, bool) { notYet(); }
bool TDirectDrawSurface::ClipBlit(TRect&, TRect&, const TRect&, const TRect&) { notYet(); }
bool TDirectDrawSurface::StretchDraw(const TRect&, const TRect&, TDirectDrawSurface*, bool) { notYet(); }
bool TDirectDrawSurface::Fill(uint32_t) { notYet(); }
void TDirectDrawSurface::SetColorKey(DWORD, const DDCOLORKEY&) { notYet(); }
void TDirectDrawSurface::SetTransparentColor(uint32_t) { notYet(); }
// RestoreSurfaces expects false for a surface it cannot restore. An exception from here leaves it
// by another way, past its early return, and goes on to the caller of CheckLostSurfaces.
bool TDirectDrawSurface::Restore() { notYet(); }
bool TDirectDrawSurface::Lock(TRect*, DDSURFACEDESC&) { notYet(); }
void TDirectDrawSurface::Unlock(void*) { notYet(); }
void TDirectDrawSurface::SetPalette(TDirectDrawPalette*) { notYet(); }
void TDirectDrawSurface::SetClipper(TDirectDrawClipper*) { notYet(); }
void TDirectDrawSurface::LoadFromGraphic(TGraphic*) { notYet(); }
void TDirectDrawSurface::LoadFromGraphicRect(TGraphic*, int, int, const TRect&) { notYet(); }
TDirectDrawSurfaceCanvas* TDirectDrawSurface::Canvas() { notYet(); }
// Draw asks for the width right after its null test of Source, so an exception here comes before
// any clipping or blit.
int TDirectDrawSurface::Width() const { notYet(); }
int TDirectDrawSurface::Height() const { notYet(); }
uint32_t TDirectDrawSurface::GetPixel(int, int) { notYet(); }
void TDirectDrawSurface::SetPixel(int, int, uint32_t) { notYet(); }
void TDirectDrawSurface::SetRawPixel(const DDSURFACEDESC&, int, int, uint32_t) { notYet(); }
uint32_t TDirectDrawSurface::ColorMatch(TColor) { notYet(); }
bool TDirectDrawSurface::DrawDarkened(const TRect&, int, int, TDirectDrawSurface*, bool, int) { notYet(); }
bool TDirectDrawSurface::DrawAlpha(int, int, const TRect&, TDirectDrawSurface*, bool, int) { notYet(); }
bool TDirectDrawSurface::DrawRotated(int, int, int, int, const TRect&, TDirectDrawSurface*, double, double, bool, int) { notYet(); }

// As with the surface, the throw in the body means that no palette object comes into being,
// whatever entries are passed.
TDirectDrawPalette::TDirectDrawPalette(TGameScreen* Screen, DWORD, PALETTEENTRY*) : FScreen(Screen) { notYet(); }
TDirectDrawPalette::~TDirectDrawPalette() = default;
bool TDirectDrawPalette::CreatePalette(DWORD, PALETTEENTRY*) { notYet(); }
bool TDirectDrawPalette::SetEntries(int, int, PALETTEENTRY*) { notYet(); }

// StretchDraw builds one of these as a local. A throw here leaves it before FStretchClipper is
// filled, so the next call tries to build the clipper again.
TDirectDrawClipper::TDirectDrawClipper(TGameScreen* Screen) : FScreen(Screen) { notYet(); }
TDirectDrawClipper::~TDirectDrawClipper() = default;
void TDirectDrawClipper::SetClipRects(std::span<const TRect>) { notYet(); }
void TDirectDrawClipper::SetHWnd(HWND) { notYet(); }

// The canvas only notes the surface pointer before it refuses, so the surface itself is untouched.
TDirectDrawSurfaceCanvas::TDirectDrawSurfaceCanvas(TDirectDrawSurface* Surface) : FSurface(Surface) { notYet(); }
TDirectDrawSurfaceCanvas::~TDirectDrawSurfaceCanvas() = default;
void TDirectDrawSurfaceCanvas::Release() { notYet(); }
void TDirectDrawSurfaceCanvas::CreateHandle() { notYet(); }
