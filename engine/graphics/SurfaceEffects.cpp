/*
 * Prepares a software draw between two surfaces: EffectArea clips the rectangles, refuses unequal
 * depths and fetches the colour key through SourceColorKey, and an empty result tells the caller
 * to draw nothing. At 16 bits it also has the screen's table built, so a caller holding an area
 * can use that table.
 */
#include "SurfaceEffects.h"

#include "GameScreen.h"

using namespace standin::vcl;

std::optional<TEffectArea> EffectArea(TDirectDrawSurface& Dest, const TRect& SrcRect, int X, int Y,
                                      TDirectDrawSurface* Source, bool Transparent) {
    if (X > Dest.Width() || Y > Dest.Height() || SrcRect.top >= SrcRect.bottom ||
        SrcRect.right <= SrcRect.left)
        return std::nullopt;
    TEffectArea area;
    area.Dest = Bounds(X, Y, RectWidth(SrcRect), RectHeight(SrcRect));
    area.Src = SrcRect;
    TRect srcBounds = Source ? Source->ClientRect() : TRect{};
    if (!TDirectDrawSurface::ClipBlit(area.Dest, area.Src, Dest.ClientRect(), srcBounds))
        return std::nullopt;
    area.Bits = Dest.Description().ddpfPixelFormat.dwRGBBitCount;
    if (area.Bits != Source->Description().ddpfPixelFormat.dwRGBBitCount) return std::nullopt;
    if (area.Bits == 16 && !Dest.Screen()->BuildRGB16Table()) return std::nullopt;
    Dest.SetBlitBytes(0);
    if (Transparent) area.Key = SourceColorKey(*Source, area.Bits);
    return area;
}

std::optional<uint32_t> SourceColorKey(TDirectDrawSurface& Surface, unsigned Bits) {
    DDCOLORKEY key{};
    if (!Surface.Surface() || Surface.Surface()->GetColorKey(DDCKEY_SRCBLT, &key) != DD_OK)
        return std::nullopt;
    // LoadPixel<3> yields values with a zero top byte, so a key with stray high bits would never
    // match a pixel.
    return Bits == 24 ? key.dwColorSpaceLowValue & 0xFFFFFF : key.dwColorSpaceLowValue;
}

// Blue lies lowest, green above it and red on top: with 5 blue and 6 green bits, green starts at
// bit 5 and red at bit 11.
TRGB16Packer::TRGB16Packer(const TGameScreen& Screen)
    : FRShift(Screen.RShift()), FGShift(Screen.GShift()), FBShift(Screen.BShift()),
      FRedAt(Screen.BBits() + Screen.GBits()), FGreenAt(Screen.BBits()) {}
