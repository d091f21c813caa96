#pragma once
// One DirectDraw palette made on a game screen's DirectDraw object.
#include "DirectX.h"
#include "InterfaceRef.h"

#include <ddraw.h>

class TGameScreen;

class TDirectDrawPalette : public TDirectX {
public:
    // Joins the screen's palette list; with Entries makes the palette at once
    // (EDirectDrawPaletteError when DirectDraw refuses: the object then leaves the list again).
    TDirectDrawPalette(TGameScreen* Screen, DWORD Flags, PALETTEENTRY* Entries);
    // Leaves the list; the palette is released.
    ~TDirectDrawPalette() override;

    // Replaces the palette by a new one; the result is in ErrorCode and the screen's LastResult.
    bool CreatePalette(DWORD Flags, PALETTEENTRY* Entries);
    // False without palette.
    bool SetEntries(int StartIndex, int Count, PALETTEENTRY* Entries);

    IDirectDrawPalette* Palette() const { return FPalette.Get(); }
    // Holds Value (a reference of its own) or nothing.
    void SetPalette(IDirectDrawPalette* Value) {
        FPalette = TInterfaceRef<IDirectDrawPalette>::Share(Value);
    }
    TGameScreen* Screen() const { return FScreen; }

private:
    TGameScreen* FScreen;
    TInterfaceRef<IDirectDrawPalette> FPalette;
};

// The palette of a wrapper, nil for a nil wrapper.
inline IDirectDrawPalette* PaletteOf(const TDirectDrawPalette* Palette) {
    return Palette ? Palette->Palette() : nullptr;
}
