// Copying a rectangle with every colour darkened.
#include "GameScreen.h"
#include "SurfaceEffects.h"

#include <algorithm>
#include <array>

using namespace standin::vcl;

namespace {

// $00RRGGBB with each channel darkened; red and blue are scaled together, apart from green.
uint32_t darkenRGB(uint32_t Color, uint32_t Factor) {
    // Factor runs from 0 (black) to 256 (unchanged). Blue times 256 is at most 0xFF00, which ends
    // below red's bit 16, and red times 256 still fits in 32 bits, so the two products cannot mix.
    // At factor 128 a channel of 0xFF becomes 0x7F. The masks drop the fractions and whatever
    // stood in the top byte.
    return ((Color & 0xFF00FF) * Factor >> 8 & 0xFF00FF) |
           ((Color & 0x00FF00) * Factor >> 8 & 0x00FF00);
}

// Runs of equal source pixels reuse the last result.
template <class Compute> class TLastResult {
public:
    // Computing the result for 0 up front makes FValue and FResult agree before the first call, so
    // no separate valid flag is needed.
    explicit TLastResult(Compute Fn) : FCompute(Fn), FResult(Fn(0)) {}
    uint32_t operator()(uint32_t Value) {
        if (Value != FValue) {
            FValue = Value;
            FResult = FCompute(Value);
        }
        return FResult;
    }

private:
    Compute FCompute;
    uint32_t FValue = 0;
    uint32_t FResult;
};

} // namespace

bool TDirectDrawSurface::DrawDarkened(const TRect& SrcRect, int X, int Y,
                                      TDirectDrawSurface* Source, bool Transparent, int Level) {
    std::optional<TEffectArea> area = EffectArea(*this, SrcRect, X, Y, Source, Transparent);
    if (!area) return false;
    // Level 0 gives 256 and keeps the colours, 256 gives 0 and black; Level 64 gives 192, which
    // takes a channel of 200 to 150.
    const uint32_t factor = uint32_t(256 - std::clamp(Level, 0, 256));
    TGameScreen& screen = *FScreen;
    switch (area->Bits) {
    case 8: {
        std::array<uint8_t, 256> darker;
        // The palette search runs once per index, before the locks, so the pixel loop is a plain
        // lookup.
        for (int i = 0; i < 256; ++i)
            darker[size_t(i)] =
                screen.NearestPaletteIndex(darkenRGB(screen.PaletteColor(i), factor));
        TLockedPair locks(this, Source);
        if (!locks.Locked()) return false;
        ForEachPixel<1>(*area, locks, [darker](uint32_t v, uint8_t* d) { *d = darker[v]; });
        return true;
    }
    case 16: {
        const uint32_t* table = screen.RGB16Table();
        // Each channel's darkened value, already packed into its place.
        const TRGB16Packer pack(screen);
        std::array<uint16_t, 256> red, green, blue;
        for (uint32_t c = 0; c < 256; ++c) {
            // A grey carries c in its three channels, so one darkening serves the three tables.
            // Masking to one channel before packing leaves the other fields zero, which lets the
            // lookup below join the parts with OR.
            const uint32_t dark = darkenRGB(c << 16 | c << 8 | c, factor);
            red[c] = uint16_t(pack(dark & 0xFF0000));
            green[c] = uint16_t(pack(dark & 0x00FF00));
            blue[c] = uint16_t(pack(dark & 0x0000FF));
        }
        TLastResult last([table, red, green, blue](uint32_t v) {
            const uint32_t c = table[v];
            return uint32_t(red[c >> 16] | green[c >> 8 & 0xFF] | blue[c & 0xFF]);
        });
        TLockedPair locks(this, Source);
        if (!locks.Locked()) return false;
        // The lambda holds its own copy of the cache and changes it as pixels pass, hence mutable.
        ForEachPixel<2>(*area, locks,
                        [last](uint32_t v, uint8_t* d) mutable { StorePixel<2>(d, last(v)); });
        return true;
    }
    case 24: {
        TLastResult last([=](uint32_t v) { return darkenRGB(v, factor); });
        TLockedPair locks(this, Source);
        if (!locks.Locked()) return false;
        ForEachPixel<3>(*area, locks,
                        [last](uint32_t v, uint8_t* d) mutable { StorePixel<3>(d, last(v)); });
        return true;
    }
    case 32: {
        TLastResult last([=](uint32_t v) { return darkenRGB(v, factor); });
        TLockedPair locks(this, Source);
        if (!locks.Locked()) return false;
        // Darkening clears the top byte, so the destination's own is read back and kept.
        ForEachPixel<4>(*area, locks, [last](uint32_t v, uint8_t* d) mutable {
            StorePixel<4>(d, (LoadPixel<4>(d) & 0xFF000000) | last(v));
        });
        return true;
    }
    default:
        return false;
    }
}
