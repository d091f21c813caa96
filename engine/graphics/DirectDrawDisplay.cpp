/*
 * Holds the display mode a screen asks for and a cached list of the modes its driver offers. The
 * list is filled on first use by a driver callback that adds one item per mode, and stays until it
 * is cleared or enumerated again. Driver calls leave their result in the screen's LastResult,
 * DDERR_NOTINITIALIZED when there is no DirectDraw object.
 */
#include "DirectDrawDisplay.h"

#include "BaseClasses.h"
#include "GameScreen.h"
#include "GraphicsErrors.h"

using namespace standin::vcl;

namespace {

// Context is the collection that EnumModes passed in; the description is copied into the new item,
// and DDENUMRET_OK asks for the next mode.
HRESULT WINAPI EnumModesCallback(LPDDSURFACEDESC Desc, LPVOID Context) {
    auto* mode = static_cast<TDirectDrawDisplayMode*>(static_cast<TCollection*>(Context)->Add());
    mode->Description = *Desc;
    return DDENUMRET_OK;
}

} // namespace

TDirectDrawDisplay::TDirectDrawDisplay(TGameScreen* Screen)
    : FScreen(Screen), FModes(TCollectionItemClass::Of<TDirectDrawDisplayMode>()) {}

TDirectDrawDisplay::~TDirectDrawDisplay() = default;

// Copies the requested mode alone: the screen and the listed modes stay this display's own.
void TDirectDrawDisplay::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TDirectDrawDisplay*>(Source)) {
        if (other == this) return;
        FBitsPerPixel = other->FBitsPerPixel;
        FHeight = other->FHeight;
        FWidth = other->FWidth;
        return;
    }
    TPersistent::Assign(Source);
}

void TDirectDrawDisplay::SetBitsPerPixel(int Value) {
    // Tested before the store, so a refused depth leaves the old one in place.
    if (Value != 8 && Value != 16 && Value != 24 && Value != 32)
        throw EDirectDrawError("Bit count must be 8, 16, 24 or 32.");
    FBitsPerPixel = Value;
}

void TDirectDrawDisplay::SetHeight(int Value) {
    // A negative size becomes 0: -5 is stored as 0.
    FHeight = Max(Value, 0);
}

void TDirectDrawDisplay::SetWidth(int Value) {
    FWidth = Max(Value, 0);
}

int TDirectDrawDisplay::Count() {
    // A list still empty after a failed enumeration is tried again at the next call.
    if (FModes.Count() == 0) EnumModes();
    return FModes.Count();
}

TDirectDrawDisplayMode* TDirectDrawDisplay::Mode(int Index) {
    if (FModes.Count() == 0) EnumModes();
    return static_cast<TDirectDrawDisplayMode*>(FModes.Items(Index));
}

int TDirectDrawDisplay::IndexOf(int Width, int Height, int BitsPerPixel) {
    for (int i = 0; i < Count(); ++i) {
        auto* mode = Mode(i);
        // All three values must match exactly: 640 x 480 x 16 does not answer for 640 x 480 x 8.
        if (mode->Width() == Width && mode->Height() == Height && mode->BitCount() == BitsPerPixel)
            return i;
    }
    return -1;
}

void TDirectDrawDisplay::EnumModes() {
    // Emptied before the early returns, so a failure leaves no modes rather than outdated ones.
    FModes.Clear();
    if (!FScreen) return;
    IDirectDraw2* directDraw = FScreen->DirectDraw();
    if (!directDraw) {
        FScreen->SetLastResult(DDERR_NOTINITIALIZED);
        return;
    }
    FScreen->SetLastResult(directDraw->EnumDisplayModes(0, nullptr, &FModes, &EnumModesCallback));
}

void TDirectDrawDisplay::ClearModes() {
    FModes.Clear();
}

// Hands the values to the driver without passing through the setters; a refusal leaves the
// requested mode as it was.
bool TDirectDrawDisplay::SetMode(int Width, int Height, int BitsPerPixel) {
    if (!FScreen) return false;
    IDirectDraw2* directDraw = FScreen->DirectDraw();
    HRESULT result = directDraw ? directDraw->SetDisplayMode(DWORD(Width), DWORD(Height),
                                                             DWORD(BitsPerPixel), 0, 0)
                                : DDERR_NOTINITIALIZED;
    FScreen->SetLastResult(result);
    if (result != DD_OK) return false;
    FWidth = Width;
    FHeight = Height;
    FBitsPerPixel = BitsPerPixel;
    return true;
}
