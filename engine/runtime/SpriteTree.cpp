/*
 * Ties a sprite to its parent and engine, turns its changes into dirty areas and draws it back
 * into them. Setters pass the bounds before and after a change through Invalidate to the engine's
 * list; on a later render RenderDirty finds the entries the sprite overlaps and calls Draw.
 * FInvalidated links the two halves: Invalidate sets it, Draw clears it, and while it is set
 * unforced marks are skipped, so repeated changes between two draws add the old area only once.
 */
#include "SpriteEngine.h"

#include <vcl/Controls.h>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace standin::vcl;

namespace {

int saturated(int64_t Value) {
    return int(std::clamp<int64_t>(Value, INT_MIN, INT_MAX));
}

} // namespace

int TruncPixel(double Value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(Value)) return 0;
    if (Value <= double(INT_MIN)) return INT_MIN;
    if (Value >= double(INT_MAX)) return INT_MAX;
    return int(Value);
}

TCustomSprite::TCustomSprite(TContainerSprite* AParent) : FParent(AParent) {
    if (!FParent) return;
    FParent->AddChild(this);
    FEngine = FParent->Engine();
    if (FEngine) FIndex = FEngine->joinSprites(this);
}

TCustomSprite::~TCustomSprite() {
    // Only a sprite with a parent ever joined the list. The root has an engine but no parent, so
    // it skips this block yet still gives notice below.
    if (FParent) {
        if (FEngine) FEngine->leaveSprites(this);
        FParent->RemoveChild(this);
    }
    if (FEngine) FEngine->spriteDestroyed(this);
    if (FOnDestroy) FOnDestroy(this);
}

void TCustomSprite::CheckCollision(TCustomSprite* Sprite, TRect SpriteRect, int& Hits,
                                   bool& Stop) {
    if (!FCollidable || Sprite == this) return;
    if (!RectsOverlap(GetBoundsRect(), SpriteRect)) return;
    // Both sprites are asked, so either one can refuse the hit.
    if (!Sprite->CollidesWith(this) || !CollidesWith(Sprite)) return;
    ++Hits;
    Sprite->DoCollision(this, Stop);
    // A tested sprite with both flags off goes on collecting hits, unless DoCollision set Stop.
    if (Sprite->Collidable() || Sprite->StopOnHit()) Stop = true;
}

void TCustomSprite::DoCollision(TCustomSprite*, bool&) {}

void TCustomSprite::Draw(int DirtyIndex) {
    if (FEngine && FEngine->SmartRefresh()) FEngine->GrowDirtyRect(DirtyIndex, GetBoundsRect());
    FInvalidated = false;
}

void TCustomSprite::DoMove(uint32_t Time) {
    FLastMoveTime = Time;
}

TRect TCustomSprite::GetBoundsRect() const {
    // Truncation comes before the hot spot: X 10.7 with hot spot 4 and width 32 spans 6 to 38. The
    // sums are 64-bit so that extreme positions saturate instead of overflowing.
    const int64_t left = int64_t(TruncPixel(GetAbsoluteX())) - FHotSpotX;
    const int64_t top = int64_t(TruncPixel(GetAbsoluteY())) - FHotSpotY;
    return Rect(saturated(left), saturated(top), saturated(left + FWidth),
                saturated(top + FHeight));
}

bool TCustomSprite::CollidesWith(TCustomSprite*) {
    return true;
}

void TCustomSprite::Invalidate(bool Force) {
    if (FInvalidated && !Force) return;
    if (FEngine) FEngine->AddDirtyRect(GetBoundsRect());
    FInvalidated = true;
}

void TCustomSprite::Render() {
    RenderDirty(GetBoundsRect(), false);
}

void TCustomSprite::RenderDirty(const TRect& Area, bool EveryRect) {
    if (!FEngine || !FVisible || !RectsOverlap(Area, FEngine->TargetRect())) return;
    if (!FEngine->SmartRefresh()) {
        Draw(0);
        return;
    }
    const std::vector<TDirtyRect>& dirty = FEngine->DirtyRects();
    const size_t count = dirty.size();
    // The list is the engine's live one and Draw may change it: entries added meanwhile are not
    // visited, and the second test covers a list that got shorter.
    for (size_t i = 0; i < count && i < dirty.size(); ++i)
        if (RectsOverlap(dirty[i].Rect, Area)) {
            Draw(int(i));
            if (!EveryRect) return;
        }
}

void TCustomSprite::Move(uint32_t Time) {
    if (!FFrozen) DoMove(Time);
}

void TCustomSprite::MouseDown(TMouseButton Button, TShiftState Shift, int AX, int AY) {
    if (FOnMouseDown) FOnMouseDown(this, Button, Shift, AX, AY);
}

void TCustomSprite::MouseMove(TShiftState Shift, int AX, int AY) {
    if (FOnMouseMove) FOnMouseMove(this, Shift, AX, AY);
}

void TCustomSprite::MouseUp(TMouseButton Button, TShiftState Shift, int AX, int AY) {
    if (FOnMouseUp) FOnMouseUp(this, Button, Shift, AX, AY);
}

double TCustomSprite::GetAbsoluteX() const {
    return FParent ? FX + FParent->GetAbsoluteX() : FX;
}

double TCustomSprite::GetAbsoluteY() const {
    return FParent ? FY + FParent->GetAbsoluteY() : FY;
}

int TCustomSprite::GetAbsoluteZ() const {
    return FParent ? FZ + FParent->GetAbsoluteZ() : FZ;
}

void TCustomSprite::SetZFromControl(TControl* Control) {
    TWinControl* parent = Control->Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (parent->Controls(i) == Control) {
            SetZ(i);
            return;
        }
}

void TCustomSprite::SetX(double Value) {
    SetMarked(FX, Value);
}

void TCustomSprite::SetY(double Value) {
    SetMarked(FY, Value);
}

void TCustomSprite::SetWidth(int Value) {
    SetMarked(FWidth, Value);
}

void TCustomSprite::SetHeight(int Value) {
    SetMarked(FHeight, Value);
}

void TCustomSprite::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    // Forced, because RenderDirty skips a hidden sprite and so leaves FInvalidated set; an
    // unforced mark could then be dropped when the sprite is shown again.
    Invalidate(true);
}

void TCustomSprite::SetZ(int Value) {
    if (Value == FZ) return;
    FZ = Value;
    if (!FParent) return;
    // InsertByZ bisects on Z, so the new value must be stored and the sprite taken out of its old
    // place first, or the list would not be in order during the search.
    FParent->removeByZ(this);
    FParent->InsertByZ(this);
    Invalidate(false);
}
