/*
 * Runs the sprite tree against the game screen and keeps the list of areas to redraw. Screen
 * notifications set or clear the target; each Render moves the sprites, draws them from the root
 * and then ages the list. Sprites add areas through AddDirtyRect, and an entry lives for FFullAge
 * renders, so a change reaches each buffer of the flip chain. With smart refresh off, nothing is
 * added or aged.
 */
#include "SpriteEngine.h"

#include <vcl/Exceptions.h>

#include <mmsystem.h>

#include <algorithm>

using namespace standin::vcl;

TSpriteEngine* SpriteEngineInstance = nullptr;

TSpriteEngine::TSpriteEngine(TComponent* AOwner) : TComponent(AOwner) {
    FRoot = new TContainerSprite(nullptr);
    // The root has no parent to take an engine from, so it is set here.
    FRoot->FEngine = this;
    SpriteEngineInstance = this;
}

TSpriteEngine::~TSpriteEngine() {
    if (FScreen) FScreen->UnregisterListener(Bind<&TSpriteEngine::ScreenNotify>(this));
    delete FRoot;
    FRoot = nullptr;
    // Another engine made later may have taken the global over; it is then left alone.
    if (SpriteEngineInstance == this) SpriteEngineInstance = nullptr;
}

void TSpriteEngine::Loaded() {
    TComponent::Loaded();
    if (ComponentState().Contains(csDesigning)) return;
    TGameScreen* screen = GetGameScreen();
    // 2 for double buffering, 3 with a third buffer.
    FFullAge = 2 + screen->TripleBuffering();
    FScreen = screen;
    screen->RegisterListener(Bind<&TSpriteEngine::ScreenNotify>(this));
}

void TSpriteEngine::ScreenNotify(TGameScreen* Screen, TScreenNotification Notification) {
    switch (Notification) {
    case snInitialize:
        // Must precede SetTarget, whose reset stamps the whole-target entry with this age.
        FFullAge = 2 + Screen->TripleBuffering();
        SetTarget(Screen->BackBuffer());
        break;
    case snFinalize:
        SetTarget(nullptr);
        break;
    case snRestore:
        ResetDirtyRects();
        break;
    case snDestroy:
        // Keeps the destructor from unregistering at a screen that is gone.
        if (Screen == FScreen) FScreen = nullptr;
        break;
    }
}

void TSpriteEngine::SetTarget(TDirectDrawSurface* Surface) {
    FTarget = Surface;
    // Losing the target leaves FTargetRect, the root's size and the list as they were until a new
    // surface arrives.
    if (!Surface) return;
    FTargetRect = Surface->ClientRect();
    FRoot->FWidth = Surface->Width();
    FRoot->FHeight = Surface->Height();
    ResetDirtyRects();
}

void TSpriteEngine::AddDirtyRect(const TRect& Rect) {
    if (!FSmartRefresh) return;
    TRect r = Rect;
    // Areas wholly off the target become empty and are dropped; without a target they are kept
    // uncut.
    if (FTarget) IntersectRect(&r, &r, &FTargetRect);
    if (IsRectEmpty(&r)) return;
    // Entries join at full age and all age together, so the ages never fall along the list: the
    // entries at full age, the only ones merged, are its tail.
    auto fresh = std::partition_point(FDirtyRects.begin(), FDirtyRects.end(),
                                      [&](const TDirtyRect& Entry) { return Entry.Age < FFullAge; });
    // r is captured by reference, so each test in the pass below sees the union grown so far.
    auto mergeable = [&](const TDirtyRect& Entry) {
        return Entry.Age == FFullAge && RectsOverlap(Entry.Rect, r);
    };
    auto first = std::find_if(fresh, FDirtyRects.end(), mergeable);
    if (first != FDirtyRects.end()) {
        UnionRect(&r, &r, &first->Rect);
        // One pass, in order: an entry that overlaps the union only through a later entry of the
        // pass stays apart. The entries kept close up behind.
        auto kept = fresh;
        // Starts again at the tail's beginning, since an entry before the first match may overlap
        // the grown union.
        for (auto entry = fresh; entry != FDirtyRects.end(); ++entry)
            if (mergeable(*entry))
                UnionRect(&r, &r, &entry->Rect);
            else
                *kept++ = *entry;
        FDirtyRects.erase(kept, FDirtyRects.end());
    }
    // Appending at full age keeps the list ordered by age, which the partition search relies on.
    FDirtyRects.push_back({r, FFullAge});
}

void TSpriteEngine::DeleteDirtyRect(int Index) {
    if (Index < 0 || Index >= int(FDirtyRects.size())) throw EListError(SListIndexError, {Index});
    FDirtyRects.erase(FDirtyRects.begin() + Index);
}

void TSpriteEngine::ResetDirtyRects() {
    // One entry covering the target replaces the list, as it contains any smaller area.
    FDirtyRects.assign(1, {FTargetRect, FFullAge});
}

void TSpriteEngine::GrowDirtyRect(int Index, TRect Rect) {
    // Unlike DeleteDirtyRect, an index outside the list is ignored, as Draw may be given one.
    if (Index < 0 || Index >= int(FDirtyRects.size())) return;
    if (FTarget) {
        const TRect client = FTarget->ClientRect();
        IntersectRect(&Rect, &Rect, &client);
    }
    TRect& entry = FDirtyRects[size_t(Index)].Rect;
    // The entry keeps its age and is not merged with others it now overlaps.
    UnionRect(&entry, &entry, &Rect);
}

void TSpriteEngine::Move(uint32_t Time) {
    FRoot->Move(Time);
}

void TSpriteEngine::Render(uint32_t Time) {
    if (!GetGameScreen()->Initialized()) return;
    if (Time == 0) Time = timeGetTime();
    // Moving comes before drawing so that areas marked by the moves are drawn in this same frame.
    Move(Time);
    FRoot->Render();
    if (!FSmartRefresh) return;
    // With a full age of 2, an area added during this move drops to 1 here, is drawn again next
    // time, then reaches 0 and goes.
    for (TDirtyRect& entry : FDirtyRects) --entry.Age;
    std::erase_if(FDirtyRects, [](const TDirtyRect& Entry) { return Entry.Age <= 0; });
}

TSprite* TSpriteEngine::CreateSprite(TGamePicture* Picture) {
    return FRoot->CreateSprite(Picture);
}

TCustomSprite* TSpriteEngine::GetSprite(int Index) const {
    if (Index < 0 || Index >= GetSpriteCount()) throw EListError(SListIndexError, {Index});
    return FSprites[size_t(Index)];
}

int TSpriteEngine::GetVisibleSpriteCount() const {
    return int(std::count_if(FSprites.begin(), FSprites.end(),
                             [](const TCustomSprite* Sprite) { return Sprite->Visible(); }));
}

void TSpriteEngine::SetSmartRefresh(bool Value) {
    if (Value == FSmartRefresh) return;
    FSmartRefresh = Value;
    // Needed in both directions, because changes made while smart refresh was off were not
    // recorded.
    ResetDirtyRects();
}

void TSpriteEngine::AddDestroyHandler(TSpriteDestroyHandler Handler) {
    // A handler is held once; adding it again moves it to the end, where it is called first.
    RemoveDestroyHandler(Handler);
    FDestroyHandlers.push_back(Handler);
}

void TSpriteEngine::RemoveDestroyHandler(TSpriteDestroyHandler Handler) {
    auto found = std::find(FDestroyHandlers.begin(), FDestroyHandlers.end(), Handler);
    if (found != FDestroyHandlers.end()) FDestroyHandlers.erase(found);
}

int TSpriteEngine::joinSprites(TCustomSprite* Sprite) {
    FSprites.push_back(Sprite);
    // The index holds only until an earlier sprite leaves and the rest close up.
    return int(FSprites.size()) - 1;
}

void TSpriteEngine::leaveSprites(TCustomSprite* Sprite) {
    auto found = std::find(FSprites.rbegin(), FSprites.rend(), Sprite);
    // A reverse iterator's base is one element further on, so it is advanced first to erase the
    // sprite found.
    if (found != FSprites.rend()) FSprites.erase(std::next(found).base());
}

// The size is tested again before each call because a handler may remove several: if the one at 2
// leaves a single handler, index 1 is skipped and 0 still runs.
void TSpriteEngine::spriteDestroyed(TCustomSprite* Sprite) {
    // The last added first, so that a handler may remove itself while it is called.
    for (size_t i = FDestroyHandlers.size(); i-- > 0;)
        if (i < FDestroyHandlers.size()) FDestroyHandlers[i](Sprite);
}
