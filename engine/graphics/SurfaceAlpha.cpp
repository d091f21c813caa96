// Mixing a rectangle into a surface with a constant weight.
#include "GameScreen.h"
#include "SurfaceEffects.h"

#include <algorithm>

using namespace standin::vcl;

namespace {

// (source x Alpha + destination x (256 - Alpha)) / 256 for each channel of two $00RRGGBB
// colours: every channel lies between the two, and the source's share grows with Alpha.
uint32_t mixRGB(uint32_t Source, uint32_t Dest, uint32_t Alpha) {
    const uint32_t rest = 256 - Alpha;
    uint32_t redBlue = ((Source & 0xFF00FF) * Alpha + (Dest & 0xFF00FF) * rest) >> 8 & 0xFF00FF;
    uint32_t green = ((Source & 0x00FF00) * Alpha + (Dest & 0x00FF00) * rest) >> 8 & 0x00FF00;
    return redBlue | green;
}

} // namespace

bool TDirectDrawSurface::DrawAlpha(int X, int Y, const TRect& SrcRect, TDirectDrawSurface* Source,
                                   bool Transparent, int Alpha) {
    if (!FSurface || !Source || Alpha <= 0) return false;
    std::optional<TEffectArea> area = EffectArea(*this, SrcRect, X, Y, Source, Transparent);
    if (!area) return false;
    const uint32_t alpha = uint32_t(std::min(Alpha, 256));
    TGameScreen& screen = *FScreen;
    switch (area->Bits) {
    case 16: {
        const uint32_t* table = screen.RGB16Table();
        const TRGB16Packer pack(screen);
        TLockedPair locks(this, Source);
        if (!locks.Locked()) return false;
        ForEachPixel<2>(*area, locks, [=](uint32_t v, uint8_t* d) {
            StorePixel<2>(d, pack(mixRGB(table[v], table[LoadPixel<2>(d)], alpha)));
        });
        return true;
    }
    case 24: {
        TLockedPair locks(this, Source);
        if (!locks.Locked()) return false;
        ForEachPixel<3>(*area, locks, [=](uint32_t v, uint8_t* d) {
            StorePixel<3>(d, mixRGB(v, LoadPixel<3>(d), alpha));
        });
        return true;
    }
    case 32: {
        TLockedPair locks(this, Source);
        if (!locks.Locked()) return false;
        ForEachPixel<4>(*area, locks, [=](uint32_t v, uint8_t* d) {
            StorePixel<4>(d, mixRGB(v & 0xFFFFFF, LoadPixel<4>(d) & 0xFFFFFF, alpha));
        });
        return true;
    }
    default:
        return false; // 8 bits a pixel: palette pixels are not mixed
    }
}
