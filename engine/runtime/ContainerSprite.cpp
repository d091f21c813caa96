/*
 * Keeps child sprites in two lists: FChildren in the order they were added, which moves and
 * collision checks follow, and FChildrenByZ in ascending Z, which Render follows so that higher
 * sprites come later. AddChild and RemoveChild change both together. The container itself draws
 * only an optional background erase; everything else is passed on to the children, which may be
 * containers too.
 */
#include "SpriteEngine.h"

#include <vcl/Exceptions.h>

#include <algorithm>

using namespace standin::vcl;

namespace {

// An empty list gives nullptr for whatever index, even a bad one; otherwise a bad index throws.
// With three entries, index 3 raises EListError.
TCustomSprite* childAt(const std::vector<TCustomSprite*>& List, int Index) {
    if (List.empty()) return nullptr;
    if (Index < 0 || Index >= int(List.size())) throw EListError(SListIndexError, {Index});
    return List[size_t(Index)];
}

// The last entry equal to Sprite: a container's children leave from the end.
void removeLast(std::vector<TCustomSprite*>& List, TCustomSprite* Sprite) {
    auto found = std::find(List.rbegin(), List.rend(), Sprite);
    // base() of a reverse iterator points one past its element, hence the step with next. In {A,
    // B, A}, removing A erases index 2.
    if (found != List.rend()) List.erase(std::next(found).base());
}

} // namespace

TContainerSprite::TContainerSprite(TContainerSprite* AParent) : TCustomSprite(AParent) {}

TContainerSprite::~TContainerSprite() {
    Clear();
}

void TContainerSprite::CheckCollision(TCustomSprite* Sprite, TRect SpriteRect, int& Hits,
                                      bool& Stop) {
    if (!FCollidable || Stop) return;
    for (size_t i = 0; i < FChildren.size(); ++i)
        FChildren[i]->CheckCollision(Sprite, SpriteRect, Hits, Stop);
}

void TContainerSprite::Draw(int DirtyIndex) {
    TDirectDrawSurface* target = FEngine ? FEngine->Target() : nullptr;
    if (FEraseBackground && target) {
        if (FEngine->SmartRefresh()) {
            const std::vector<TDirtyRect>& dirty = FEngine->DirtyRects();
            // An index outside the dirty list, such as -1, erases the whole target instead of one
            // rectangle.
            TRect area = DirtyIndex >= 0 && DirtyIndex < int(dirty.size())
                             ? dirty[size_t(DirtyIndex)].Rect
                             : FEngine->TargetRect();
            const TRect client = target->ClientRect();
            if (IntersectRect(&area, &area, &client)) {
                DDBLTFX fx{};
                fx.dwSize = sizeof fx;
                fx.dwFillColor = 0;
                target->Blt(&area, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx, nullptr);
            }
        } else {
            target->Fill(0);
        }
    }
    FInvalidated = false;
}

void TContainerSprite::Render() {
    // An erasing container clears every dirty rectangle it overlaps, not only the first.
    RenderDirty(GetBoundsRect(), FEraseBackground);
    if (!FVisible) return;
    for (size_t i = 0; i < FChildrenByZ.size(); ++i) FChildrenByZ[i]->Render();
}

void TContainerSprite::Move(uint32_t Time) {
    TCustomSprite::Move(Time);
    // A frozen container still makes its own move above; only its children stand still.
    if (FFrozen) return;
    for (size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->Move(Time);
}

void TContainerSprite::AddChild(TCustomSprite* Sprite) {
    FChildren.push_back(Sprite);
    InsertByZ(Sprite);
}

void TContainerSprite::InsertByZ(TCustomSprite* Sprite) {
    // Binary search for the first entry whose Z is not below the sprite's, so FChildrenByZ must
    // already be sorted. Inserting Z 3 into 1, 3, 3, 5 ends with low = 1: the newcomer goes before
    // its equals and renders ahead of them.
    int low = 0, high = int(FChildrenByZ.size()) - 1;
    while (high >= low) {
        const int mid = (low + high) / 2;
        if (FChildrenByZ[size_t(mid)]->Z() < Sprite->Z())
            low = mid + 1;
        else
            high = mid - 1;
    }
    FChildrenByZ.insert(FChildrenByZ.begin() + low, Sprite);
}

void TContainerSprite::RemoveChild(TCustomSprite* Sprite) {
    removeLast(FChildren, Sprite);
    removeByZ(Sprite);
}

void TContainerSprite::removeByZ(TCustomSprite* Sprite) {
    removeLast(FChildrenByZ, Sprite);
}

TSprite* TContainerSprite::CreateSprite(TGamePicture* Picture) {
    return new TSprite(this, Picture);
}

// The loop erases nothing itself: it relies on each deleted child leaving FChildren during its
// destruction.
void TContainerSprite::Clear() {
    while (GetChildCount() >= 1) delete FChildren.back();
}

TCustomSprite* TContainerSprite::GetChild(int Index) const {
    return childAt(FChildren, Index);
}

TCustomSprite* TContainerSprite::GetZChild(int Index) const {
    return childAt(FChildrenByZ, Index);
}
