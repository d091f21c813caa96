// Where a picture sprite draws, what it marks dirty, and the draw itself in its six modes.
#include "SpriteEngine.h"

#include "GamePicture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

using namespace standin::vcl;

namespace {

int saturated(int64_t Value) {
    return int(std::clamp<int64_t>(Value, INT_MIN, INT_MAX));
}

// The sums are made in 64 bits and clamped afterwards, so a sprite near the edge of the int range
// gets a cut rectangle instead of a wrapped one.
TRect boundsOf(int64_t Left, int64_t Top, int64_t Width, int64_t Height) {
    return Rect(saturated(Left), saturated(Top), saturated(Left + Width),
                saturated(Top + Height));
}

// Whole tiles of Size covering Length.
int64_t wholeTiles(int Length, int Size) {
    // Rounds up to a multiple of Size, which must be positive: length 100 with tiles of 32 gives
    // 131 / 32 = 4 tiles, so 128.
    return Length <= 0 ? 0 : (int64_t(Length) + Size - 1) / Size * Size;
}

// Detaches and frees the draw's own clipper (the target's own one attached again), then runs
// Finish (the dirty rectangle's growth, Invalidated cleared), however the draw ends.
template <class TFinish> class TDrawCleanup {
public:
    // Remembers the target's clipper before the draw can replace it.
    TDrawCleanup(TDirectDrawSurface* Target, TFinish Finish)
        : FTarget(Target), FPrevious(Target->Clipper()), FFinish(Finish) {}
    ~TDrawCleanup() {
        if (FClipper) {
            // The old clipper goes back first, so the target never refers to the freed one.
            FTarget->SetClipper(FPrevious);
            FClipper.reset();
        }
        FFinish();
    }
    TDrawCleanup(const TDrawCleanup&) = delete;
    TDrawCleanup& operator=(const TDrawCleanup&) = delete;

    // The draw's clipper with the one rectangle, attached to the target.
    void ClipTo(const TRect& Area) {
        // A second call in the same draw reuses the clipper and replaces its rectangle.
        if (!FClipper) FClipper = std::make_unique<TDirectDrawClipper>(FTarget->Screen());
        FClipper->SetClipRects({&Area, 1});
        FTarget->SetClipper(FClipper.get());
    }

private:
    TDirectDrawSurface* FTarget;
    TDirectDrawClipper* FPrevious;
    std::unique_ptr<TDirectDrawClipper> FClipper;
    TFinish FFinish;
};

} // namespace

TRect TSprite::GetDrawRect() const {
    int64_t left = TruncPixel(GetAbsoluteX()), top = TruncPixel(GetAbsoluteY());
    if (FCenter && FPicture) {
        // A picture 40 wide in a sprite 100 wide moves right by 30; a picture wider than the
        // sprite moves left. The returned size stays the sprite's, not the picture's.
        left += (int64_t(FWidth) - FPicture->Width()) / 2;
        top += (int64_t(FHeight) - FPicture->Height()) / 2;
    }
    return boundsOf(left, top, FWidth, FHeight);
}

TRect TSprite::drawnRect() const {
    if (FClip || FStretch || !FPicture) return GetBoundsRect();
    const int w = FPicture->Width(), h = FPicture->Height();
    // Using the stored hot spot rather than the picture's current one lets PictureChanged mark the
    // old area before it takes the new values.
    const int64_t hotX = FHotSpotX, hotY = FHotSpotY; // the hot spot it was drawn with
    if (FTile) {
        if (w <= 0 || h <= 0) return TRect{};
        return boundsOf(TruncPixel(GetAbsoluteX()) - hotX, TruncPixel(GetAbsoluteY()) - hotY,
                        wholeTiles(FWidth, w), wholeTiles(FHeight, h));
    }
    const TRect draw = GetDrawRect();
    if (FAngle != 0) {
        // Turned about the picture's centre, it stays inside the circle through its corners.
        const int64_t radius = int64_t(std::ceil(std::hypot(w, h) / 2)) + 1;
        const int64_t centreX = draw.left - hotX + w / 2, centreY = draw.top - hotY + h / 2;
        return boundsOf(centreX - radius, centreY - radius, 2 * radius, 2 * radius);
    }
    return boundsOf(draw.left - hotX, draw.top - hotY, w, h);
}

bool TSprite::clipsToDirtyRect() const {
    TDirectDrawSurface* target = FEngine ? FEngine->Target() : nullptr;
    // Depends on the target having no clipper, so the answer changes once a draw has attached its
    // own.
    return FPicture && target && FPicture->MemoryType() == pmSystem && !target->Clipper();
}

void TSprite::Invalidate(bool Force) {
    // One mark per draw is enough, as Draw clears the flag. Force adds a further area when the
    // sprite's place has changed since the first mark.
    if (FInvalidated && !Force) return;
    if (FEngine && (FClip || FPicture)) FEngine->AddDirtyRect(drawnRect());
    FInvalidated = true;
}

void TSprite::Render() {
    if (FPicture) RenderDirty(drawnRect(), clipsToDirtyRect());
}

void TSprite::Draw(int DirtyIndex) {
    TDirectDrawSurface* target = FEngine ? FEngine->Target() : nullptr;
    if (!target || !FPicture) {
        // Cleared even though nothing is drawn; otherwise later unforced Invalidate calls would be
        // ignored.
        FInvalidated = false;
        return;
    }
    // Taken once, before ClipTo attaches a clipper, because the cleanup needs the answer from the
    // start of the draw.
    const bool dirtyClip = clipsToDirtyRect();
    TDrawCleanup cleanup(target, [&] {
        if (FEngine->SmartRefresh() && !dirtyClip) FEngine->GrowDirtyRect(DirtyIndex, drawnRect());
        FInvalidated = false;
    });
    const std::vector<TDirtyRect>& dirty = FEngine->DirtyRects();
    // A copy, with the whole target standing in for an index outside the list.
    const TRect dirtyRect = DirtyIndex >= 0 && DirtyIndex < int(dirty.size())
                                ? dirty[size_t(DirtyIndex)].Rect
                                : FEngine->TargetRect();
    if (dirtyClip) cleanup.ClipTo(dirtyRect);
    const int cell = GetFrameIndex();
    const TRect draw = GetDrawRect();
    if (FSimpleDraw) {
        FPicture->Draw(target, draw.left, draw.top, cell);
        return;
    }
    if (FClip) {
        TRect area = GetBoundsRect();
        // ClipTo replaces the dirty rectangle set above, so the bounds are cut to it first to keep
        // both limits.
        if (dirtyClip) IntersectRect(&area, &area, &dirtyRect);
        cleanup.ClipTo(area);
    }
    // The picture subtracts its hot spot itself, in these modes as in the others.
    const int left = TruncPixel(GetAbsoluteX()), top = TruncPixel(GetAbsoluteY());
    if (FStretch) {
        FPicture->StretchDraw(target, boundsOf(left, top, FWidth, FHeight), cell);
    } else if (FTile) {
        drawTiles(target, left, top, cell);
    } else if (FAngle != 0) {
        if (FOpacity >= 255) FPicture->DrawRotated(target, draw.left, draw.top, cell, 0.5, 0.5, FAngle);
    } else if (FOpacity < 255) {
        FPicture->DrawAlpha(target, draw.left, draw.top, cell, FOpacity);
    } else {
        FPicture->Draw(target, draw.left, draw.top, cell);
    }
}

void TSprite::drawTiles(TDirectDrawSurface* Target, int Left, int Top, int Cell) {
    const int w = FPicture->Width(), h = FPicture->Height();
    if (w <= 0 || h <= 0) return;
    // The 64-bit counters cannot overflow on the last step. A width of 100 with tiles of 32 starts
    // tiles at 0, 32, 64 and 96, reaching 128 as drawnRect reckons.
    for (int64_t y = 0; y < FHeight; y += h)
        for (int64_t x = 0; x < FWidth; x += w) {
            const int tileX = saturated(Left + x), tileY = saturated(Top + y);
            if (FOpacity < 255)
                FPicture->DrawAlpha(Target, tileX, tileY, Cell, FOpacity);
            else
                FPicture->Draw(Target, tileX, tileY, Cell);
        }
}
