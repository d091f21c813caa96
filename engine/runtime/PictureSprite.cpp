/*
 * Keeps a picture sprite's state in step with its picture and the clock, and marks what must be
 * redrawn. SetPicture copies size and animation data and hooks up PictureChanged, which then
 * refreshes the hot spot, drops a destroyed picture or switches to another. DoMove turns elapsed
 * time into a fractional frame, which GetFrameIndex cuts to a cell number. FSimpleDraw is derived
 * from the angle, the opacity and the four mode flags, so their setters recompute it.
 */
#include "SpriteEngine.h"

#include "GamePicture.h"

#include <cmath>
#include <cstdint>

using namespace standin::vcl;

TSprite::TSprite(TContainerSprite* AParent, TGamePicture* APicture) : TCustomSprite(AParent) {
    SetPicture(APicture);
    FOpacity = 255;
    FSimpleDraw = true;
}

TSprite::~TSprite() {
    // Otherwise the picture would keep a handler bound to a destroyed sprite.
    if (FPicture) FPicture->RemoveChangeHandler(Bind<&TSprite::PictureChanged>(this));
}

void TSprite::DoMove(uint32_t Time) {
    if (FAnimated) {
        double frame = FFrame;
        // A last time of 0 gives nothing to measure from, so the frame stays. Later, 250 clock
        // units at FTimePerFrame 100 add 2.5 frames.
        if (FLastMoveTime != 0) {
            // The difference read as signed: a wrap of the clock between two moves is a step.
            if (FTimePerFrame > 0) frame += double(int32_t(Time - FLastMoveTime)) / FTimePerFrame;
            FHasMoved = true;
        }
        if (FPicture) {
            const int cells = FPicture->CellCount();
            if (FHasMoved) {
                frame = cells > 0 ? WrapFrame(cells, frame) : 0;
            } else {
                // The upper bound goes first: with 0 cells a frame of 0 becomes -1 here, and the
                // next line lifts it back to 0.
                if (frame >= cells) frame = cells - 1;
                if (frame < 0) frame = 0;
            }
        }
        SetFrame(frame);
    }
    TCustomSprite::DoMove(Time);
}

double TSprite::WrapFrame(int N, double F) {
    if (N == 0) return F;
    if (!std::isfinite(F)) return 0;
    // Whole turns through a 64-bit truncation; beyond its range the remainder directly.
    double r = std::fabs(F) < 0x1p62 ? F - double(int64_t(F) / N * N) : std::fmod(F, N);
    // The remainder keeps the sign of F. For N = 8, 17.5 gives 1.5, while -0.5 stays -0.5 and
    // becomes 7.5 here.
    if (r < 0) r += N;
    // Adding N to a tiny negative remainder can round to N itself, which lies outside the range.
    return r < N ? r : 0;
}

bool TSprite::CollidesWith(TCustomSprite* Sprite) {
    if (FPixelCheck)
        if (auto* other = dynamic_cast<TSprite*>(Sprite)) return PixelCollision(other);
    return TCustomSprite::CollidesWith(Sprite);
}

void TSprite::PictureChanged(TGamePicture* APicture, TPictureChange Change) {
    switch (Change) {
    case pcChange:
        // Marks the area under the old hot spot. The second call is forced because this one leaves
        // FInvalidated set.
        Invalidate(false);
        FHotSpotX = FPicture ? FPicture->HotSpot()->EffectiveX() : 0;
        FHotSpotY = FPicture ? FPicture->HotSpot()->EffectiveY() : 0;
        Invalidate(true);
        break;
    case pcDestroy:
        FPicture = nullptr;
        break;
    case pcInitialize:
        break;
    case pcMasterChange:
        SetPicture(APicture);
        break;
    }
}

void TSprite::SetPicture(TGamePicture* Value) {
    if (Value == FPicture) return;
    if (FPicture) FPicture->RemoveChangeHandler(Bind<&TSprite::PictureChanged>(this));
    // Has to run while FPicture is still the old picture, whose area it marks.
    Invalidate(false);
    FPicture = Value;
    if (!Value) return;
    FWidth = Value->Width();
    FHeight = Value->Height();
    FAnimated = Value->Mode() == pmAnimation;
    FTimePerFrame = Value->TimePerFrame();
    FFrame = 0;
    // Its first pcChange takes the hot spot and marks the new area.
    Value->AddChangeHandler(Bind<&TSprite::PictureChanged>(this));
}

void TSprite::updateSimpleDraw() {
    FSimpleDraw = FAngle == 0 && !FCenter && !FClip && !FStretch && !FTile && FOpacity == 255;
}

void TSprite::SetAngle(int Value) {
    if (Value == FAngle) return;
    FAngle = Value;
    updateSimpleDraw();
    if (FEngine) FEngine->ResetDirtyRects();
}

void TSprite::SetCenter(bool Value) {
    SetMarked(FCenter, Value);
    updateSimpleDraw();
}

void TSprite::SetClip(bool Value) {
    SetMarked(FClip, Value);
    updateSimpleDraw();
}

void TSprite::SetStretch(bool Value) {
    SetMarked(FStretch, Value);
    updateSimpleDraw();
}

void TSprite::SetTile(bool Value) {
    SetMarked(FTile, Value);
    updateSimpleDraw();
}

void TSprite::SetFrame(double Value) {
    if (Value == FFrame) return;
    FFrame = Value;
    Invalidate(false);
}

void TSprite::SetOpacity(int Value) {
    if (Value == FOpacity) return;
    FOpacity = Value;
    updateSimpleDraw();
    Invalidate(false);
}

int TSprite::GetFrameIndex() const {
    return TruncPixel(FFrame);
}

bool TSprite::IntersectRects(TRect& A, const TRect& B) {
    A = Rect(Max(A.left, B.left), Max(A.top, B.top), Min(A.right, B.right),
             Min(A.bottom, B.bottom));
    // Without overlap A is left inverted: 0..10 cut to 20..30 has left 20 and right 10.
    return A.left < A.right && A.top < A.bottom;
}
