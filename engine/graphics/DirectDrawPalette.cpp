/*
 * Wraps one DirectDraw palette and keeps itself in its screen's palette list while it lives. Built
 * without entries it starts empty, and CreatePalette or SetPalette fills it later.
 */
#include "DirectDrawPalette.h"

#include "GameScreen.h"
#include "GraphicsErrors.h"

#include <algorithm>

TDirectDrawPalette::TDirectDrawPalette(TGameScreen* Screen, DWORD Flags, PALETTEENTRY* Entries)
    : FScreen(Screen) {
    FScreen->PaletteList().push_back(this);
    if (Entries && !CreatePalette(Flags, Entries)) {
        // The destructor does not run after a throw here, so the list entry is removed by hand.
        std::erase(FScreen->PaletteList(), this);
        throw EDirectDrawPaletteError(SCannotCreate, {"Palette"});
    }
}

TDirectDrawPalette::~TDirectDrawPalette() {
    std::erase(FScreen->PaletteList(), this);
}

bool TDirectDrawPalette::CreatePalette(DWORD Flags, PALETTEENTRY* Entries) {
    // Let go first: when the creation fails, the wrapper holds no palette, not the old one.
    FPalette.Reset();
    IDirectDraw2* directDraw = FScreen->DirectDraw();
    HRESULT result = directDraw ? directDraw->CreatePalette(Flags, Entries, FPalette.Put(), nullptr)
                                : DDERR_NOTINITIALIZED;
    FScreen->SetLastResult(result);
    FErrorCode = result;
    return result == DD_OK;
}

bool TDirectDrawPalette::SetEntries(int StartIndex, int Count, PALETTEENTRY* Entries) {
    if (!FPalette) return false;
    SetErrorCode(FPalette->SetEntries(0, DWORD(StartIndex), DWORD(Count), Entries));
    return FErrorCode == DD_OK;
}
