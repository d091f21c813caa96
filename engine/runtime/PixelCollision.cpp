// The pixel test of two picture sprites: their cells placed where the pictures draw them, compared
// pixel by pixel against the colour keys over the part where they overlap.
#include "SpriteEngine.h"

#include "GamePicture.h"
#include "RawPixels.h"
#include "SurfaceLock.h"

#include <algorithm>
#include <optional>

using namespace standin::vcl;

namespace {

// One sprite's side of the test.
struct TCellPlace {
    TDirectDrawSurface* surface = nullptr;
    TRect cell{};        // in the picture's surface
    int64_t x = 0, y = 0; // where its top-left corner lands on the target
};

TCellPlace placeOf(const TSprite& Sprite) {
    TCellPlace place;
    TGamePicture* picture = Sprite.Picture();
    if (!picture) return place;
    place.surface = picture->Surface();
    picture->GetCellRect(Sprite.GetFrameIndex(), place.cell);
    const TRect draw = Sprite.GetDrawRect();
    place.x = int64_t(draw.left) - picture->HotSpot()->EffectiveX();
    place.y = int64_t(draw.top) - picture->HotSpot()->EffectiveY();
    return place;
}

uint32_t sourceKey(const DDSURFACEDESC& Desc) {
    return Desc.ddckCKSrcBlt.dwColorSpaceLowValue;
}

} // namespace

bool TSprite::PixelCollision(TSprite* Sprite) {
    const TCellPlace one = placeOf(*this), two = placeOf(*Sprite);
    const int w1 = RectWidth(one.cell), h1 = RectHeight(one.cell);
    const int w2 = RectWidth(two.cell), h2 = RectHeight(two.cell);
    const int64_t dx = two.x - one.x, dy = two.y - one.y;
    if (!(0 < dx + w2 && w1 > dx && 0 < dy + h2 && h1 > dy)) return false;
    if (!one.surface || !two.surface) return true;

    // The overlap in each cell; both lie inside their surfaces.
    TRect a = Bounds(one.cell.left + int(std::max<int64_t>(dx, 0)),
                     one.cell.top + int(std::max<int64_t>(dy, 0)), w1, h1);
    TRect b = Bounds(two.cell.left + int(std::max<int64_t>(-dx, 0)),
                     two.cell.top + int(std::max<int64_t>(-dy, 0)), w2, h2);
    IntersectRects(a, one.cell);
    IntersectRects(a, one.surface->ClientRect());
    IntersectRects(b, two.cell);
    IntersectRects(b, two.surface->ClientRect());
    const int width = std::min(RectWidth(a), RectWidth(b));
    const int height = std::min(RectHeight(a), RectHeight(b));
    if (width <= 0 || height <= 0) return false;
    a = Bounds(a.left, a.top, width, height);
    b = Bounds(b.left, b.top, width, height);

    // One surface for both: locked once, whole, each region addressed from its origin. The second
    // lock is released first, on every path.
    const bool shared = one.surface == two.surface;
    TSurfaceLock first(one.surface, shared ? nullptr : &a);
    if (!first.Locked()) return false;
    std::optional<TSurfaceLock> second;
    if (!shared) {
        second.emplace(two.surface, &b);
        if (!second->Locked()) return false;
    }
    const TSurfaceLock& lockTwo = shared ? first : *second;
    const unsigned bits = first.Bits();
    if (bits != lockTwo.Bits()) return true;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    const TPoint originA = shared ? TPoint{a.left, a.top} : TPoint{0, 0};
    const TPoint originB = shared ? TPoint{b.left, b.top} : TPoint{0, 0};
    const uint32_t key1 = sourceKey(first.Desc()), key2 = sourceKey(lockTwo.Desc());
    for (int y = 0; y < height; ++y) {
        const uint8_t* rowA = first.Row(originA.y + y);
        const uint8_t* rowB = lockTwo.Row(originB.y + y);
        for (int x = 0; x < width; ++x)
            if (ReadRawPixel(rowA, originA.x + x, bits) != key1 &&
                ReadRawPixel(rowB, originB.x + x, bits) != key2)
                return true;
    }
    return false;
}
