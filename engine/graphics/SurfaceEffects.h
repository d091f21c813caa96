#pragma once
// What the software effects share: the clipped rectangles of a draw between two surfaces of
// one depth, the source's colour key, and both surfaces locked.
#include "DirectDrawSurface.h"
#include "SurfaceLock.h"

#include <cstring>
#include <optional>

struct TEffectArea {
    standin::vcl::TRect Dest;
    standin::vcl::TRect Src;
    unsigned Bits = 0;
    // Raw value of the source's transparent pixels; none for an opaque draw or a source
    // without colour key.
    std::optional<uint32_t> Key;
};

// Clips SrcRect of Source at (X, Y) of Dest and checks the depths (the 16-bit table built).
// Zeroes Dest's blit count when there is something to draw.
std::optional<TEffectArea> EffectArea(TDirectDrawSurface& Dest, const standin::vcl::TRect& SrcRect,
                                      int X, int Y, TDirectDrawSurface* Source, bool Transparent);

// The source colour key of a surface (its low 24 bits at 24 bits a pixel); none when it has no
// key.
std::optional<uint32_t> SourceColorKey(TDirectDrawSurface& Surface, unsigned Bits);

// Packs $00RRGGBB into a 16-bit pixel of the screen's layout.
class TRGB16Packer {
public:
    explicit TRGB16Packer(const TGameScreen& Screen);
    uint32_t operator()(uint32_t Color) const {
        return (Color >> 16 >> FRShift) << FRedAt | ((Color >> 8 & 0xFF) >> FGShift) << FGreenAt |
               (Color & 0xFF) >> FBShift;
    }

private:
    int FRShift, FGShift, FBShift, FRedAt, FGreenAt;
};

// Two surfaces locked, the first first; one lock when they are the same surface.
class TLockedPair {
public:
    TLockedPair(TDirectDrawSurface* First, TDirectDrawSurface* Second) : FFirst(First) {
        if (FFirst.Locked() && Second != First) FSecond.emplace(Second);
    }
    bool Locked() const { return FFirst.Locked() && (!FSecond || FSecond->Locked()); }
    const TSurfaceLock& First() const { return FFirst; }
    const TSurfaceLock& Second() const { return FSecond ? *FSecond : FFirst; }

private:
    // Declared first, unlocked last.
    TSurfaceLock FFirst;
    std::optional<TSurfaceLock> FSecond;
};

template <int Bytes> inline uint32_t LoadPixel(const uint8_t* P) {
    if constexpr (Bytes == 3) {
        return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16;
    } else {
        uint32_t value = 0;
        std::memcpy(&value, P, Bytes);
        return value;
    }
}

template <int Bytes> inline void StorePixel(uint8_t* P, uint32_t Value) {
    if constexpr (Bytes == 3) {
        P[0] = uint8_t(Value);
        P[1] = uint8_t(Value >> 8);
        P[2] = uint8_t(Value >> 16);
    } else {
        std::memcpy(P, &Value, Bytes);
    }
}

template <int Bytes, bool Keyed, class PixelOp>
void ForEachPixelOf(const TEffectArea& Area, const TSurfaceLock& Dest, const TSurfaceLock& Source,
                    uint32_t Key, PixelOp& Op) {
    const int width = standin::vcl::RectWidth(Area.Src),
              height = standin::vcl::RectHeight(Area.Src);
    for (int r = 0; r < height; ++r) {
        const uint8_t* src = Source.Row(Area.Src.top + r) + Area.Src.left * Bytes;
        uint8_t* dest = Dest.Row(Area.Dest.top + r) + Area.Dest.left * Bytes;
        for (int c = 0; c < width; ++c) {
            const uint32_t value = LoadPixel<Bytes>(src + c * Bytes);
            if (Keyed && value == Key) continue;
            Op(value, dest + c * Bytes);
        }
    }
}

// Calls Op(source value, destination address) for every source pixel of the area that is not
// transparent, row by row; Locks holds the destination first.
template <int Bytes, class PixelOp>
void ForEachPixel(const TEffectArea& Area, const TLockedPair& Locks, PixelOp Op) {
    if (Area.Key)
        ForEachPixelOf<Bytes, true>(Area, Locks.First(), Locks.Second(), *Area.Key, Op);
    else
        ForEachPixelOf<Bytes, false>(Area, Locks.First(), Locks.Second(), 0, Op);
}
